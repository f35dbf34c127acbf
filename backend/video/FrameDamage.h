#pragma once
#include <optional>

#include <glm/glm.hpp>

#include "backend/video/FrameData.h"

namespace bl {

// The part of the screen in which a frame differs from the one before it, so that only
// that part is drawn again (an idle menu with one turning car redraws a tenth of the
// screen). Conservative: what it cannot bound, it gives up on, and the whole frame is
// drawn. It bounds
//   - meshes that moved or changed colour, where they were and where they are now, and,
//     when they cast shadows, the ground their shadow can fall on;
//   - widgets whose triangles changed (each batch, old and new);
//   - particles and lines, all of them, when any changed.
// Anything else that differs (the camera, the light, the screen size, a mesh that came
// into view or left it, cameras drawing into textures) makes the whole frame damaged.
class FrameDamage {
 public:
  // x, y, width, height in pixels from the bottom-left; nullopt for the whole screen.
  // An empty rect (width 0) when the frames look the same.
  static std::optional<glm::ivec4> Between(const FrameData& before, const FrameData& now);
  // The same for the sun's shadow map of `size` texels: the texels of casters that moved;
  // nullopt when the sun or the map's placement moved, or casters came or went.
  static std::optional<glm::ivec4> InShadowMap(const FrameData& before, const FrameData& now, int size);
};

}  // namespace bl
