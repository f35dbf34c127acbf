#include "packages/vehicle/ChaseCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "packages/vehicle/CarController.h"

namespace bl {
namespace {
// A jump farther than this in one frame is a teleport: cut, do not glide.
constexpr float kCutDistance = 30.f;
// How near the camera may come to a wall it is pulled in front of, and to the look point.
constexpr float kWallMargin = 0.3f;
constexpr float kNearestToCar = 0.8f;
// How far the camera keeps out of the car's own body: its near plane and a little more.
constexpr float kBodyMargin = 0.45f;

float Blend(float rate, float dt) { return rate <= 0.f ? 1.f : 1.f - std::exp(-rate * dt); }
bool Under(const Transform* t, const Transform& root) {
  for (; t; t = t->parent()) {
    if (t == &root) return true;
  }
  return false;
}
float Heading(const glm::vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }
float Smooth(float x) { return x * x * (3.f - 2.f * x); }
}  // namespace

float ChaseCamera::OverheadTarget(const GameObject& car, float& travel) const {
  const auto* c = car.GetComponent<CarController>();
  const bool reversing = c && c->isReverse();
  travel = reversing ? -1.f : 1.f;
  return topView || (reverseView && reversing) ? 1.f : 0.f;
}

glm::vec3 ChaseCamera::AboveCar(const GameObject& car, glm::vec3 eye) {
  for (Collider* col : car.GetComponentsInChildren<Collider>()) {
    if (col->isTrigger) continue;
    const Transform& t = col->transform();
    const glm::vec3 scale = glm::max(glm::abs(t.lossyScale()), glm::vec3(1e-4f));
    const glm::vec3 local = t.InverseTransformPoint(eye) - col->center;
    const glm::vec3 reach = col->LocalHalfExtents() + glm::vec3(kBodyMargin) / scale;
    if (glm::any(glm::greaterThan(glm::abs(local), reach))) continue;
    glm::vec3 lo, hi;
    col->GetBounds(lo, hi);
    eye.y = std::max(eye.y, hi.y + kBodyMargin);
  }
  return eye;
}

GameObject* ChaseCamera::cameraObject() const {
  if (auto* cam = gameObject()->GetComponentInChildren<Camera>(true)) return cam->gameObject();
  return gameObject();
}

// Swings the camera round the target at a fixed radius. Distance 6 and height 2.2 give a radius of
// about 6.39 at about 20 degrees, so with no orbit it stands 6 behind and 2.2 up; orbitPitch_ adds
// to that angle.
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
  // The car as drawn this frame (between its physics steps), so the two move as one.
  glm::vec3 target = car->transform().position();
  glm::quat rotation = car->transform().rotation();
  if (const Rigidbody* rb = car->GetComponent<Rigidbody>()) {
    if (const PhysicsWorld* physics = PhysicsWorld::Find()) physics->DrawnPlacement(*rb, target, rotation);
  }
  float heading = Heading(rotation * glm::vec3(0.f, 0.f, 1.f));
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
  glm::vec3 look = target + glm::vec3(0.f, lookHeight, 0.f);

  // Into the view over the car while reversing, and back out, along an eased curve.
  float travel = 1.f;
  const float wantOverhead = OverheadTarget(*car, travel);
  if (wantOverhead > 0.f) overheadTravel_ = travel;
  if (snap_ || reverseBlendTime <= 0.f) {
    overhead_ = wantOverhead;
  } else {
    const float step = dt / reverseBlendTime;
    overhead_ = wantOverhead > overhead_ ? std::min(wantOverhead, overhead_ + step) : std::max(wantOverhead, overhead_ - step);
  }
  glm::vec3 eye = position_;
  if (overhead_ > 0.f) {
    const glm::vec3 fwd = glm::normalize(glm::vec3(std::sin(glm::radians(yaw_)), 0.f, std::cos(glm::radians(yaw_))));
    const glm::vec3 way = fwd * overheadTravel_;
    const glm::vec3 topEye = target - way * topBack + glm::vec3(0.f, topHeight, 0.f);
    const glm::vec3 topLook = target + way * topAhead;
    const float k = Smooth(overhead_);
    eye = glm::mix(position_, topEye, k);
    look = glm::mix(look, topLook, k);
  }
  // Never inside the car: a chase camera that lags behind a car backing towards it would
  // end up in its roof. Inside, it goes up over the roof.
  eye = AboveCar(*car, eye);
  // In front of any wall between the car and the camera: at once when one comes between,
  // gliding back out when it has gone.
  float full = glm::length(eye - look);
  float clear = ClearDistance(look, eye, *car);
  if (snap_ || clear < reach_) {
    reach_ = clear;
  } else {
    reach_ = std::min(clear, reach_ + (full - reach_) * Blend(positionSmoothing, dt));
  }
  snap_ = false;
  following_ = car;

  Transform& cam = cameraObject()->transform();
  cam.SetPosition(full > 1e-4f ? look + (eye - look) * (std::min(reach_, full) / full) : eye);
  cam.LookAt(look);
}

float ChaseCamera::ClearDistance(const glm::vec3& look, const glm::vec3& camera, const GameObject& car) const {
  glm::vec3 dir = camera - look;
  float full = glm::length(dir);
  if (full < 1e-4f) return full;
  dir /= full;
  float from = 0.f;
  // The car itself, and anything the physics pushes about, do not count as walls.
  for (int tries = 0; tries < 8; ++tries) {
    RaycastHit hit;
    // The ray runs kWallMargin beyond the camera so that a wall just behind it counts too: with
    // `full` 6 and a wall at 6.2 the answer is 5.9.
    if (!Physics::Raycast(look + dir * from, dir, hit, full + kWallMargin - from)) return full;
    float at = from + hit.distance;
    const bool ours = hit.gameObject && Under(&hit.gameObject->transform(), car.transform());
    const bool pushed = hit.rigidbody && !hit.rigidbody->isKinematic();
    // The inner min keeps the lower bound from exceeding `full`, which std::clamp requires.
    if (!ours && !pushed) return std::clamp(at - kWallMargin, std::min(kNearestToCar, full), full);
    // Starts again just past the ignored collider; the next hit distance is measured from here,
    // hence the sum with `from` above.
    from = at + 0.05f;
    if (from >= full) return full;
  }
  return full;
}

void ChaseCamera::Orbit(glm::vec2 delta) {
  // Wrapped to 180 degrees either way, so settling back never unwinds whole turns.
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
  r.field("thirdPersonDistance", thirdPersonDistance, Range::Between(0, 1000)).field("thirdPersonHeight", thirdPersonHeight, Range::Between(-1000, 1000));
  r.field("followDistance", followDistance, Range::Between(0, 1000)).field("followHeight", followHeight, Range::Between(-1000, 1000));
  r.field("lookHeight", lookHeight, Range::Between(-1000, 1000)).field("positionSmoothing", positionSmoothing, Range::Between(0, 1000));
  r.field("rotationSmoothing", rotationSmoothing, Range::Between(0, 1000)).field("orbitSpeed", orbitSpeed, Range::Between(0, 100000));
  r.field("minOrbitPitch", minOrbitPitch, Range::Between(-89, 89)).field("maxOrbitPitch", maxOrbitPitch, Range::Between(-89, 89));
  r.field("orbitReturnDelay", orbitReturnDelay, Range::Between(0, 3600)).field("orbitReturnSpeed", orbitReturnSpeed, Range::Between(0, 100000));
  r.field("reverseView", reverseView).field("topView", topView);
  r.field("topHeight", topHeight, Range::Between(0, 100)).field("topBack", topBack, Range::Between(-100, 100));
  r.field("topAhead", topAhead, Range::Between(-100, 100)).field("reverseBlendTime", reverseBlendTime, Range::Between(0, 10));
  r.op("Snap", this, &ChaseCamera::Snap);
}

}  // namespace bl
