#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

struct MeshVertex {
  glm::vec3 position{0.f};
  glm::vec3 normal{0.f, 1.f, 0.f};
  glm::vec2 uv{0.f};
  // RGBA8, red in the low byte. Alpha is how much the material colour tints the vertex:
  // 255 for paint, 0 for parts that keep their own colour (glass, tyres, skin).
  uint32_t color = 0xffffffffu;
};

// Triangles with flat normals (the low-poly look), front faces counter-clockwise on screen.
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
  glm::vec3 boundsMin{0.f}, boundsMax{0.f};
  glm::vec3 center{0.f};  // of the bounding sphere
  float radius = 0.f;
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }
};

class MeshBuilder;

// Meshes by name, made from their recipes on first use and kept for the run. Units are
// metres, y up, z forward; the object's transform scales them. The engine defines the
// primitives; the game defines its own models (game/art) before its scenes load.
//
//   box, cube        1 x 1 x 1, centred               sphere, capsule  1 across (capsule 2 high)
//   cylinder         1 across, 2 high, centred         cone             1 across, 1 high, base at 0
//   plane            1 x 1 on XZ, facing up            quad             1 x 1 on XY, facing -z
//
// Thread-safe. A pointer from Get stays valid for the run, even if its name is redefined.
struct MeshLibrary {
  using Recipe = std::function<void(MeshBuilder&)>;
  // Adds or replaces a recipe; a replaced mesh is made again on its next Get.
  static void Define(std::string name, Recipe recipe);
  // Null when there is no mesh of that name.
  static const MeshData* Get(std::string_view name);
  // Whether a mesh of that name is defined (makes nothing).
  static bool Has(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace bl
