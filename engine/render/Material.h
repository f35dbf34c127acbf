#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace bl {

class Reflector;

// How a surface looks: a colour, optionally a procedural texture multiplied in ("asphalt",
// "grass", "kerb"... see TextureLibrary), and an emission that glows regardless of light
// and fog (goals, lamps, arrows). A colour with alpha below 1 is drawn see-through.
// Content writes it as a record: {"color": [r, g, b], "texture": "road", "tiling": [1, 4]}.
struct Material {
  Color color = Color::White();
  std::string texture;             // "" = plain colour
  Color emission{0.f, 0.f, 0.f, 1.f};
  glm::vec2 tiling{1.f, 1.f};      // texture repeats across the mesh's UV range
  glm::vec2 offset{0.f, 0.f};      // scrolls the texture (moving arrows on a path line)
  bool unlit = false;              // ignores the sun and ambient light (signs, screens)

  bool transparent() const { return color.a < 0.999f; }
  void Reflect(Reflector& r);
  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace bl
