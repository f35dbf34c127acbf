/*
 * Builds view-volume planes from a matrix and rejects spheres lying wholly outside one of them.
 */
#include "engine/render/Frustum.h"

namespace bl {

Frustum Frustum::FromMatrix(const glm::mat4& m) {
  glm::vec4 row[4];
  for (int i = 0; i < 4; ++i) row[i] = glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]);
  Frustum f;
  f.planes = {row[3] + row[0], row[3] - row[0], row[3] + row[1],
              row[3] - row[1], row[3] + row[2], row[3] - row[2]};
  // Unit normals make dot + w a true distance, which IntersectsSphere compares with the radius.
  for (auto& p : f.planes) p /= glm::length(glm::vec3(p));
  return f;
}

bool Frustum::IntersectsSphere(const glm::vec3& c, float r) const {
  for (auto& p : planes) {
    if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

}  // namespace bl
