#pragma once
#include <algorithm>
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/render/MeshLibrary.h"

namespace bl {

// A vertex colour, alpha 0: the renderer leaves it alone (tyres stay black on a red car).
constexpr uint32_t MeshRgb(float r, float g, float b) {
  auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return c(r) | (c(g) << 8) | (c(b) << 16);
}
// White with alpha 255 is paint: it takes the material colour.
inline constexpr uint32_t kMeshPaint = 0xffffffffu;

// Emits flat-shaded triangles through the current part transform `xf`. Each triangle is
// told which way is out and orders itself so that it faces that way. Units are metres,
// y up, z forward.
class MeshBuilder {
 public:
  uint32_t color = kMeshPaint;
  glm::mat4 xf{1.f};

  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
           glm::vec3 out);
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 out,
            glm::vec2 ua = {0, 0}, glm::vec2 ub = {1, 0}, glm::vec2 uc = {1, 1},
            glm::vec2 ud = {0, 1});
  // An axis-aligned box (in part space) with one colour per face: -x, +x, -y, +y, -z, +z.
  void Box(glm::vec3 c, glm::vec3 s, const std::array<uint32_t, 6>* faces = nullptr);
  // A box whose top is smaller and shifted (car cabins, windscreens). Faces as Box.
  void Taper(glm::vec3 bottomCenter, glm::vec2 bottomXZ, glm::vec2 topXZ, float height,
             float topShiftZ, const std::array<uint32_t, 6>& faces);
  // A ring of `segs` side quads about the y axis between heights y0 and y1.
  void Frustum(float y0, float y1, float r0, float r1, int segs, bool cap0, bool cap1,
               glm::vec3 c = {0, 0, 0});
  void Sphere(glm::vec3 c, float r, int segs, int rings, float fromLat = -90.f, float toLat = 90.f);
  glm::vec3 Point(glm::vec3 p) const { return glm::vec3(xf * glm::vec4(p, 1.f)); }
  // The mesh with its bounds; the builder is empty afterwards.
  MeshData Finish();

  // Part transforms.
  static glm::mat4 At(glm::vec3 p);
  static glm::mat4 AxleX(glm::vec3 p);  // a cylinder built about y, turned to lie along x

 private:
  MeshData m;
};

}  // namespace bl
