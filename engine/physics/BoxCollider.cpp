#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsInternal.h"

namespace bl {

void BoxCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.field("size", size, Range::Above(0, 100000));
}

void BoxCollider::BuildShape(const glm::vec3& scale, detail::ShapeData& out) const {
  glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(1e-3f));
  auto box = std::make_unique<btBoxShape>(detail::ToBt(half));
  // Bullet keeps the margin inside the box; thin boxes (bay lines, kerbs) need a thin one.
  box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
  out.shape = std::move(box);
}

void BoxCollider::GeometryKey(std::array<float, 10>& key) const {
  key = {center.x, center.y, center.z, size.x, size.y, size.z, friction, bounciness, 0, 0};
}

}  // namespace bl
