/*
 * Gives the physics a ball for a collider's radius and scale, and a key of the values that
 * describe it.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsInternal.h"

namespace bl {

void SphereCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.field("radius", radius, Range::Above(0, 100000));
}

void SphereCollider::BuildShape(const glm::vec3& scale, detail::ShapeData& out) const {
  // Scale {1, 3, 2} turns radius 0.5 into 1.5; the result is at least 1 mm.
  float s = std::max({scale.x, scale.y, scale.z});
  out.shape = std::make_unique<btSphereShape>(std::max(std::abs(radius) * s, 1e-3f));
}

void SphereCollider::GeometryKey(std::array<float, 10>& key) const {
  key = {center.x, center.y, center.z, radius, friction, bounciness, 0, 0, 0, 0};
}

}  // namespace bl
