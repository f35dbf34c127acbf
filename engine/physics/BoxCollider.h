/*
 * Gives Collider a box volume, with the key that tells when its shape must be rebuilt and a half
 * size that ignores signs.
 */
#pragma once
#include "engine/physics/Collider.h"

namespace bl {

// A box of `size` around `center`.
class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.f};

  void Reflect(Reflector& r) override;
  void BuildShape(const glm::vec3& scale, detail::ShapeData& out) const override;
  void GeometryKey(std::array<float, 10>& key) const override;
  glm::vec3 LocalHalfExtents() const override { return glm::abs(size) * 0.5f; }
};

}  // namespace bl
