#pragma once
#include <array>

#include <glm/glm.hpp>

namespace bl {

// The six planes of a view volume, taken from a view-projection matrix whose clip depth
// runs from -w to w (OpenGL's convention). Used to skip what a camera or the sun's shadow
// cannot see.
struct Frustum {
  std::array<glm::vec4, 6> planes{};  // inside where dot(xyz, p) + w >= 0

  static Frustum FromMatrix(const glm::mat4& viewProjection);
  bool IntersectsSphere(const glm::vec3& center, float radius) const;
};

}  // namespace bl
