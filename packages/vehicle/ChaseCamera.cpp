#include "packages/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflector.h"

namespace bl {
namespace {
// A jump farther than this in one frame is a teleport: cut, do not glide.
constexpr float kCutDistance = 30.f;

float Blend(float rate, float dt) { return rate <= 0.f ? 1.f : 1.f - std::exp(-rate * dt); }
float Heading(const glm::vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }
}  // namespace

GameObject* ChaseCamera::cameraObject() const {
  if (auto* cam = gameObject()->GetComponentInChildren<Camera>(true)) return cam->gameObject();
  return gameObject();
}

glm::vec3 ChaseCamera::Framing(const glm::vec3& target, float yaw) const {
  float d = std::max(thirdPersonDistance, 0.f);
  float h = thirdPersonHeight;
  float radius = std::sqrt(d * d + h * h);
  float elevation = std::atan2(h, d) + glm::radians(orbitPitch_);
  float a = glm::radians(yaw + orbitYaw_);
  float across = radius * std::cos(elevation);
  return target + glm::vec3(-std::sin(a) * across, radius * std::sin(elevation), -std::cos(a) * across);
}

void ChaseCamera::LateUpdate() {
  GameObject* car = playerCar.get();
  if (!car) return;
  float dt = Time::deltaTime();
  const Transform& ct = car->transform();
  glm::vec3 target = ct.position();
  float heading = Heading(ct.forward());
  if (following_.get() != car) snap_ = true;

  if (!dragging_) {
    sinceDrag_ += dt;
    if (sinceDrag_ >= orbitReturnDelay) {
      float k = Blend(orbitReturnSpeed, dt);
      orbitYaw_ -= orbitYaw_ * k;
      orbitPitch_ -= orbitPitch_ * k;
    }
  }
  if (snap_) {
    yaw_ = heading;
  } else {
    yaw_ += std::remainder(heading - yaw_, 360.f) * Blend(rotationSmoothing, dt);
  }
  glm::vec3 want = Framing(target, yaw_);
  if (snap_ || glm::length(want - position_) > kCutDistance) {
    position_ = want;
  } else {
    position_ += (want - position_) * Blend(positionSmoothing, dt);
  }
  snap_ = false;
  following_ = car;

  Transform& cam = cameraObject()->transform();
  cam.SetPosition(position_);
  cam.LookAt(target + glm::vec3(0.f, lookHeight, 0.f));
}

void ChaseCamera::Orbit(glm::vec2 delta) {
  orbitYaw_ = std::remainder(orbitYaw_ + delta.x * orbitSpeed, 360.f);
  orbitPitch_ = std::clamp(orbitPitch_ - delta.y * orbitSpeed, minOrbitPitch, maxOrbitPitch);
  sinceDrag_ = 0.f;
}

void ChaseCamera::OnBeginDrag(const PointerEventData&) {
  dragging_ = true;
  sinceDrag_ = 0.f;
}
void ChaseCamera::OnDrag(const PointerEventData& e) {
  dragging_ = true;
  Orbit(e.delta);
}
void ChaseCamera::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
  sinceDrag_ = 0.f;
}

void ChaseCamera::Reflect(Reflector& r) {
  r.field("playerCar", playerCar);
  r.field("thirdPersonDistance", thirdPersonDistance).field("thirdPersonHeight", thirdPersonHeight);
  r.field("followDistance", followDistance).field("followHeight", followHeight);
  r.field("lookHeight", lookHeight).field("positionSmoothing", positionSmoothing);
  r.field("rotationSmoothing", rotationSmoothing).field("orbitSpeed", orbitSpeed);
  r.field("minOrbitPitch", minOrbitPitch).field("maxOrbitPitch", maxOrbitPitch);
  r.field("orbitReturnDelay", orbitReturnDelay).field("orbitReturnSpeed", orbitReturnSpeed);
  r.op("Snap", this, &ChaseCamera::Snap);
}

}  // namespace bl
