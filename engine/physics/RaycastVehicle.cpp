/*
 * Keeps wheel settings and driving inputs in a list, and reads wheel poses back from Bullet's
 * vehicle while there is one. The setters only store numbers; PhysicsWorld, a friend class, has
 * access to them and to state_. With no Bullet vehicle, wheel() falls back to a resting pose
 * worked out from the chassis Transform.
 */
#include "engine/physics/RaycastVehicle.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace bl {

RaycastVehicle::RaycastVehicle(Rigidbody& chassis) : chassis_(&chassis) {
  PhysicsWorld::Get().Add(*this);
}

// Leaves through the world it joined; Get() could make a new one.
RaycastVehicle::~RaycastVehicle() {
  if (state_) state_->world->Remove(*this);
}

int RaycastVehicle::AddWheel(const WheelSettings& w) {
  wheels_.push_back({w});
  return wheelCount() - 1;
}

void RaycastVehicle::SetSteering(int wheel, float radians) { wheels_.at(wheel).steering = radians; }
void RaycastVehicle::SetEngineForce(int wheel, float newtons) { wheels_.at(wheel).engine = newtons; }
void RaycastVehicle::SetBrake(int wheel, float newtons) { wheels_.at(wheel).brake = newtons; }

bool RaycastVehicle::active() const {
  Rigidbody* rb = chassis_.get();
  return state_ && state_->vehicle && rb && !rb->isKinematic();
}

WheelState RaycastVehicle::wheel(int index) const {
  const Wheel& w = wheels_.at(index);
  WheelState s;
  s.steering = w.steering;
  s.rotationAngle = w.rotation;
  // A wheel that Bullet's vehicle does not have yet takes the resting pose below.
  if (state_ && state_->vehicle && index < state_->vehicle->getNumWheels()) {
    btRaycastVehicle& v = *state_->vehicle;
    // False places the wheel from the chassis's simulated placement, not the interpolated one.
    v.updateWheelTransform(index, false);
    const btWheelInfo& info = v.getWheelInfo(index);
    s.grounded = info.m_raycastInfo.m_isInContact;
    s.contactPoint = detail::ToGlm(info.m_raycastInfo.m_contactPointWS);
    s.contactNormal = detail::ToGlm(info.m_raycastInfo.m_contactNormalWS);
    s.suspensionLength = info.m_raycastInfo.m_suspensionLength;
    s.position = detail::ToGlm(info.m_worldTransform.getOrigin());
    s.rotation = glm::normalize(detail::ToGlm(info.m_worldTransform.getRotation()));
    s.steering = info.m_steering;
    s.rotationAngle = info.m_rotation;
    s.skid = info.m_skidInfo;
    return s;
  }
  if (Rigidbody* rb = chassis_.get()) {
    const Transform& t = rb->transform();
    s.suspensionLength = w.settings.suspensionRestLength;
    // An upright, unscaled body at the origin with connection height 0.5 and rest length 0.3 gets
    // its wheel centre at height 0.2.
    s.position = t.TransformPoint(w.settings.connection) - t.up() * w.settings.suspensionRestLength;
    s.rotation = t.rotation();
  }
  return s;
}

float RaycastVehicle::forwardSpeedKmh() const {
  Rigidbody* rb = chassis_.get();
  if (!rb) return 0.f;
  // Sideways sliding adds nothing; 10 m/s straight ahead gives 36.
  return glm::dot(rb->velocity(), rb->transform().forward()) * 3.6f;
}

}  // namespace bl
