/*
 * Describes a capsule to the physics code: its editable fields, its extents, its Bullet shape and
 * the values that identify its geometry. Direction is clamped to 0..2 wherever it serves as an
 * index.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsInternal.h"

namespace bl {

void CapsuleCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.field("radius", radius, Range::Above(0, 100000)).field("height", height, Range::Between(0, 100000)).field("direction", direction);
}

glm::vec3 CapsuleCollider::LocalHalfExtents() const {
  glm::vec3 he(std::abs(radius));
  int axis = std::clamp(direction, 0, 2);
  // Radius 0.5 and height 2 along y give (0.5, 1, 0.5); a height under twice the radius falls back
  // to the radius.
  he[axis] = std::max(std::abs(height) * 0.5f, std::abs(radius));
  return he;
}

void CapsuleCollider::BuildShape(const glm::vec3& scale, detail::ShapeData& out) const {
  int axis = std::clamp(direction, 0, 2);
  // The cross-section stays round, so the larger of the two sideways scales sets the radius.
  float across = 0.f;
  for (int i = 0; i < 3; ++i) {
    if (i != axis) across = std::max(across, scale[i]);
  }
  float r = std::max(std::abs(radius) * across, 1e-3f);
  // Bullet wants the length between the cap centres: height 2 and radius 0.5 unscaled leave 1.
  float cylinder = std::abs(height) * scale[axis] - 2.f * r;
  if (cylinder <= 0.f) {
    out.shape = std::make_unique<btSphereShape>(r);
  } else if (axis == 0) {
    out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
  } else if (axis == 1) {
    out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
  } else {
    out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
  }
}

void CapsuleCollider::GeometryKey(std::array<float, 10>& key) const {
  key = {center.x, center.y, center.z, radius, height, static_cast<float>(direction),
         friction, bounciness, 0, 0};
}

}  // namespace bl
