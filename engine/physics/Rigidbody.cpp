/*
 * Keeps a body's settings in plain fields and mirrors them into a Bullet body whenever the physics
 * world has given the component a state. Setters compare, store and then call Apply, which asks
 * the world to refresh; with no state the value just waits in its field. Velocities, forces and
 * sleep are not stored here: they go straight to the Bullet body, so they are dropped without a
 * state, and on a kinematic body too.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace bl {

using detail::ToBt;
using detail::ToGlm;

namespace {
// Combined names stand beside the single axes, so one string in content can freeze several axes.
constexpr std::pair<const char*, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};

// The search is linear and case-sensitive. Nothing is returned after the last Fail, so this relies
// on Fail not coming back.
RigidbodyConstraints ConstraintByName(const DataValue& v, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::String) ctx.Fail("expected a constraint name");
  for (auto& [name, value] : kConstraintNames) {
    if (v.s == name) return value;
  }
  ctx.Fail("unknown constraint \"" + v.s + "\"");
}
}  // namespace

void ReadValue(const DataValue& v, RigidbodyConstraints& out, ReadContext& ctx) {
  if (v.kind == DataValue::Kind::Int) {
    // The flags start at bit 1, so a valid number is even and at most 126, all six bits. 10 is 2 +
    // 8, position X and Z; 7 is refused for its low bit and 128 for its size.
    if (v.i < 0 || v.i > static_cast<int64_t>(RigidbodyConstraints::FreezeAll) || (v.i & 1)) {
      ctx.Fail("constraints out of range");
    }
    out = static_cast<RigidbodyConstraints>(v.i);
  } else if (v.kind == DataValue::Kind::Array) {
    // Starting from None makes an empty list mean no constraints; a name given twice changes
    // nothing.
    out = RigidbodyConstraints::None;
    for (const DataValue& item : v.items) out = out | ConstraintByName(item, ctx);
  } else {
    // Other kinds land here as well, and ConstraintByName refuses those that are not strings.
    out = ConstraintByName(v, ctx);
  }
}

Rigidbody::~Rigidbody() {
  // The state leads back to the world that holds the body, which must let go of it before the
  // component's memory is freed.
  if (state_) state_->world->Remove(*this);
}

void Rigidbody::OnHierarchyActiveChanged(bool active) {
  if (active) {
    // Deactivating needs the state check because the body may not have been added; activating adds
    // it unconditionally.
    PhysicsWorld::Get().Add(*this);
  } else if (state_) {
    state_->world->Remove(*this);
  }
}

void Rigidbody::Apply() {
  if (state_) state_->world->Refresh(*this);
}

// Scripts set these every step while a state lasts: only a change reaches Bullet.
void Rigidbody::SetMass(float kg) {
  // Bullet takes a mass of 0 for a static body, so zero, negative and non-finite values become
  // 0.0001 kg.
  float m = std::isfinite(kg) && kg > 0.f ? kg : 1e-4f;
  // Compared after the clamp, so a script that sets 0 every step refreshes the body only once.
  if (m == mass_) return;
  mass_ = m;
  Apply();
}
void Rigidbody::SetDrag(float d) {
  if (std::max(d, 0.f) == drag_) return;
  drag_ = std::max(d, 0.f);
  Apply();
}
void Rigidbody::SetAngularDrag(float d) {
  if (std::max(d, 0.f) == angularDrag_) return;
  angularDrag_ = std::max(d, 0.f);
  Apply();
}
void Rigidbody::SetUseGravity(bool on) {
  if (useGravity_ == on) return;
  useGravity_ = on;
  Apply();
}
void Rigidbody::SetKinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  Apply();
}
void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  if (constraints_ == c) return;
  constraints_ = c;
  Apply();
}

glm::vec3 Rigidbody::centerOfMass() const {
  // The automatic centre exists only in the state. Without one, com_ is the answer, zero until
  // something sets it.
  if (customCom_ || !state_) return com_;
  return state_->com;
}
void Rigidbody::SetCenterOfMass(const glm::vec3& local) {
  com_ = local;
  customCom_ = true;
  // Marked before Apply, so the refresh it triggers already finds the flag set.
  if (state_) state_->massDirty = true;
  Apply();
}
void Rigidbody::ResetCenterOfMass() {
  customCom_ = false;
  if (state_) state_->massDirty = true;
  Apply();
}
glm::vec3 Rigidbody::worldCenterOfMass() const { return transform().TransformPoint(centerOfMass()); }

glm::vec3 Rigidbody::velocity() const {
  return state_ ? ToGlm(state_->body->getLinearVelocity()) : glm::vec3(0.f);
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (!state_ || kinematic_) return;
  btRigidBody& b = *state_->body;
  // The linear factor is 0 on a frozen axis: with X and Z frozen, {3, 0, 3} becomes zero.
  b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
  // Bullet does not move a sleeping body, so a real velocity has to wake it. Zero does not, which
  // lets a body that is held still every step fall asleep.
  if (glm::length(v) > 0.f) b.activate(true);
}

glm::vec3 Rigidbody::angularVelocity() const {
  return state_ ? ToGlm(state_->body->getAngularVelocity()) : glm::vec3(0.f);
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!state_ || kinematic_) return;
  btRigidBody& b = *state_->body;
  b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
  if (glm::length(w) > 0.f) b.activate(true);
}

glm::vec3 Rigidbody::GetPointVelocity(const glm::vec3& worldPoint) const {
  if (!state_) return glm::vec3(0.f);
  const btRigidBody& b = *state_->body;
  // Bullet wants the arm from the centre of mass, in world axes, and adds spin × arm to the linear
  // velocity. Turning at 2 rad/s about Y, a point 3 m along X gains -6 m/s along Z.
  return ToGlm(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (!state_ || kinematic_) return;
  btRigidBody& b = *state_->body;
  // Forces gather until the step, impulses change the velocity at once. Bullet divides both by the
  // mass, so the modes that ignore mass multiply by it first: a VelocityChange of 3 on 1200 kg is
  // an impulse of 3600, giving 3 m/s.
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(f) * mass_); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(ToBt(f) * mass_); break;
  }
  // Unlike SetVelocity, this wakes the body even for a zero force.
  b.activate(true);
}

void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (!state_ || kinematic_) return;
  btRigidBody& b = *state_->body;
  btVector3 bt = ToBt(t);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
    // Inertia plays the part of mass here. Inverting the inverse world tensor gives the torque
    // that yields the wanted angular change about any axis.
    bt = b.getInvInertiaTensorWorld().inverse() * bt;
  }
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    b.applyTorque(bt);
  } else {
    b.applyTorqueImpulse(bt);
  }
  b.activate(true);
}

void Rigidbody::AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint, ForceMode mode) {
  if (!state_ || kinematic_) return;
  btRigidBody& b = *state_->body;
  // Off the centre of mass the push also turns the body, by the cross product of this arm and the
  // force.
  btVector3 rel = ToBt(worldPoint) - b.getCenterOfMassPosition();
  btVector3 bf = ToBt(f);
  if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) bf *= mass_;
  if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
    b.applyForce(bf, rel);
  } else {
    b.applyImpulse(bf, rel);
  }
  b.activate(true);
}

void Rigidbody::MovePosition(const glm::vec3& p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(const glm::quat& q) { transform().SetRotation(q); }

bool Rigidbody::IsSleeping() const {
  return state_ && state_->body->getActivationState() == ISLAND_SLEEPING;
}
void Rigidbody::WakeUp() {
  if (state_ && !kinematic_) state_->body->activate(true);
}
void Rigidbody::Sleep() {
  if (!state_ || kinematic_) return;
  btRigidBody& b = *state_->body;
  // Cleared first, so the body does not resume its old motion when it wakes.
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setActivationState(ISLAND_SLEEPING);
}
bool Rigidbody::inWorld() const { return state_ && state_->inWorld; }

void Rigidbody::Reflect(Reflector& r) {
  r.field("mass", mass_, Range::Above(0, 1000000)).field("drag", drag_, Range::Between(0, 10000)).field("angularDrag", angularDrag_, Range::Between(0, 10000));
  r.field("useGravity", useGravity_).field("isKinematic", kinematic_);
  r.field("constraints", constraints_);
  // Read through a copy, so that a missing key leaves the centre automatic. Only a key that is
  // present turns the custom centre on.
  glm::vec3 com = com_;
  r.field("centerOfMass", com, Range::Between(-100000, 100000));
  if (r.reading()) {
    if (r.has("centerOfMass")) {
      com_ = com;
      customCom_ = true;
    }
    // The fields were filled directly, past the setters, so one Apply passes them on together.
    Apply();
  }
  r.op("SetKinematic", this, &Rigidbody::SetKinematic);
  r.op("WakeUp", this, &Rigidbody::WakeUp);
}

}  // namespace bl
