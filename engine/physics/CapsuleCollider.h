#pragma once
#include "engine/physics/Collider.h"

namespace bl {

// A capsule of total `height` (caps included) along its local `direction` axis
// (0 = x, 1 = y, 2 = z), `radius` wide. A height below twice the radius makes a ball.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

  void Reflect(Reflector& r) override;
  void BuildShape(const glm::vec3& scale, detail::ShapeData& out) const override;
  void GeometryKey(std::array<float, 10>& key) const override;
  glm::vec3 LocalHalfExtents() const override;
};

}  // namespace bl
