#pragma once
#include <cstdint>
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

// The procedural meshes, made on first use and kept for the run. Units are metres, y up,
// z forward; the object's transform scales them.
//
//   box, cube        1 x 1 x 1, centred               sphere, capsule  1 across (capsule 2 high)
//   cylinder         1 across, 2 high, centred         cone             1 across, 1 high, base at 0
//   plane            1 x 1 on XZ, facing up            quad             1 x 1 on XY, facing -z
//   wheel            0.66 across, 0.24 wide, axle x    arrow            1 long along +z, flat
//   road_straight    7 wide, 10 long (v along it)      road_corner      quarter turn to +x, 7 wide
//   road_junction    7 x 7                             parking_bay      2.5 x 5 outline, open at -z
//   zebra            7 x 3.5 stripes                   kerb             1 long, 0.3 wide, 0.15 high
//   car, car_body    4.2 x 1.8 x 1.5 hatchback (car_body without wheels), origin on the ground
//   van              4.9 x 1.9 x 2.1                   pickup           5.3 x 1.9 x 1.8
//   person           1.75 tall, origin at the feet     tree, bush, traffic_cone, lamp_post
//
// Parts of compound meshes carry vertex colours of their own (tyres, glass, skin, leaves);
// only the parts meant to take the material colour (a car's paint, a person's shirt) do.
struct MeshLibrary {
  // Null when there is no mesh of that name.
  static const MeshData* Get(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace bl
