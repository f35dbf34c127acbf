/*
 * Ties a collider to the physics world: enabling adds it, and disabling or destroying it removes
 * it while it has state there. A collider in the world is either an object of its own or a child
 * of a body's compound shape, and the bounds are worked out differently for each.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace bl {

Collider::~Collider() {
  if (state_) state_->world->Remove(*this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(*this); }

void Collider::OnDisable() {
  if (state_) state_->world->Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!state_) return nullptr;
  Rigidbody* rb = gameObject()->GetComponentInParent<Rigidbody>();
  return rb && rb->inWorld() ? rb : nullptr;
}

bool Collider::inWorld() const { return state_ && (state_->inWorld || state_->inCompound); }

void Collider::GetBounds(glm::vec3& min, glm::vec3& max) const {
  // Outside the world the bounds shrink to a point at the object's position.
  min = max = transform().position();
  if (!inWorld()) return;
  const detail::ColliderState& cs = *state_;
  btTransform t;
  if (cs.inCompound) {
    const btCompoundShape& comp = *cs.body->compound;
    t.setIdentity();
    for (int i = 0; i < comp.getNumChildShapes(); ++i) {
      // The child is found by its shape pointer; its transform is relative to the body, so the
      // body's goes first.
      if (comp.getChildShape(i) == cs.shape.shape.get()) {
        t = cs.body->body->getWorldTransform() * comp.getChildTransform(i);
      }
    }
  } else {
    t = cs.object->getWorldTransform();
  }
  btVector3 lo, hi;
  cs.shape.shape->getAabb(t, lo, hi);
  min = detail::ToGlm(lo);
  max = detail::ToGlm(hi);
}

void Collider::Reflect(Reflector& r) {
  r.field("isTrigger", isTrigger).field("center", center, Range::Between(-100000, 100000));
  r.field("friction", friction, Range::Between(0, 100)).field("bounciness", bounciness, Range::Between(0, 1));
}

}  // namespace bl
