#pragma once
#include "engine/physics/Collider.h"

namespace bl {

// A ball of `radius` around `center`; an uneven scale takes its largest axis.
class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  void Reflect(Reflector& r) override;
  void BuildShape(const glm::vec3& scale, detail::ShapeData& out) const override;
  void GeometryKey(std::array<float, 10>& key) const override;
  glm::vec3 LocalHalfExtents() const override { return glm::vec3(radius); }
};

}  // namespace bl
