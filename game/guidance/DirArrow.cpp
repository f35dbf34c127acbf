/*
 * Turns an arrow towards a target and, when it follows the player, carries it above the car and
 * shrinks it while the goal is in plain view. Turning happens in the physics step, from wherever
 * the arrow then stands. Placing and scaling happen in LateUpdate, working from the scale that
 * Start recorded.
 */
#include "game/guidance/DirArrow.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "packages/vehicle/CarController.h"

namespace bl {

// Null empties the target. Both branches have type GameObject*, so this goes on to that overload
// and does not call itself.
DirArrowTarget& DirArrowTarget::operator=(Transform* t) {
  return *this = t ? t->gameObject() : nullptr;
}

void DirArrow::Reflect(Reflector& r) {
  // At 50 a second the arrow already turns the whole way each physics step.
  r.field("_target", _target).field("speed", speed, Range::Between(0, 50));
  r.field("followPlayer", followPlayer)
      .field("followOffset", followOffset, Range::Between(-50, 50))
      .field("goalInViewDistance", goalInViewDistance, Range::Between(0, 1000))
      .field("fadeTime", fadeTime, Range::Between(0, 10))
      .field("roadAhead", roadAhead, Range::Between(0, 1000));
}

void DirArrow::Start() {
  // Recorded before LateUpdate first rescales the arrow; each frame multiplies this value, so the
  // shrinking does not build up. The first arrow to start keeps `instance`, and a later one
  // destroys its whole object.
  baseScale_ = transform().localScale();
  if (!instance) {
    instance = this;
  } else if (instance.get() != this) {
    Engine::Current().world().Destroy(gameObject());
  }
}

void DirArrow::FixedUpdate() {
  if (!_target) return;
  glm::vec3 from = transform().position();
  glm::vec3 to = _target->transform().position() - from;
  const glm::vec3 up(0, 1, 0);
  // Straight above or below, or on the spot, there is no heading to turn to.
  if (glm::length(to) < 1e-4f || glm::length(glm::cross(glm::normalize(to), up)) < 1e-4f) return;
  // Forward is +z.
  glm::quat look = glm::quatLookAtLH(glm::normalize(to), up);
  // At speed 2 and a 0.02 s step this is 0.04: each step closes 4% of the angle left, so the turn
  // slows as it nears the target.
  float t = glm::clamp(speed * Time::fixedDeltaTime(), 0.f, 1.f);
  transform().SetRotation(glm::slerp(transform().rotation(), look, t));
}

}  // namespace bl

namespace bl {

// Distance is measured from the camera, not the car. Without a camera or a target the answer is
// false, which keeps the arrow at full size.
bool DirArrow::TargetInView() const {
  const Camera* cam = Camera::main();
  if (!cam || !_target || goalInViewDistance <= 0.f) return false;
  const glm::vec3 goal = _target->transform().position();
  const glm::vec3 eye = cam->transform().position();
  if (glm::length(goal - eye) > goalInViewDistance) return false;
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const glm::vec3 p = cam->WorldToScreenPoint(goal, screen);
  // Well inside the picture, not at its edge.
  return p.z > 0.f && p.x > 0.1f * screen.x && p.x < 0.9f * screen.x && p.y > 0.1f * screen.y && p.y < 0.9f * screen.y;
}

float DirArrow::HeightOverCar(const GameObject& car) const {
  const glm::vec3 at = car.transform().position();
  // The least roof height assumed, in case no solid collider reaches higher above the car's
  // origin.
  float roof = 1.5f;
  for (Collider* c : car.GetComponentsInChildren<Collider>()) {
    if (c->isTrigger) continue;
    glm::vec3 lo, hi;
    c->GetBounds(lo, hi);
    roof = std::max(roof, hi.y - at.y);
  }
  const float lowest = roof + 0.3f;
  float h = std::max(followOffset.y, lowest);
  const Camera* cam = Camera::main();
  if (!cam || roadAhead <= 0.f) return h;
  // The way the car goes: backwards in reverse.
  glm::vec3 fwd = car.transform().forward();
  if (const auto* c = car.GetComponent<CarController>(); c && c->isReverse()) fwd = -fwd;
  fwd.y = 0.f;
  if (glm::length(fwd) < 1e-3f) return h;
  const glm::vec3 road = at + glm::normalize(fwd) * roadAhead;
  const glm::vec3 eye = cam->transform().position();
  const glm::vec2 d(road.x - eye.x, road.z - eye.z), toCar(at.x - eye.x, at.z - eye.z);
  const float len2 = glm::dot(d, d);
  if (len2 < 1e-4f) return h;
  // How far along the flat line from camera to road point the car lies: 0 at the camera, 1 at the
  // road.
  const float t = glm::dot(toCar, d) / len2;
  if (t <= 0.f || t >= 1.f) return h;  // the car is not between the camera and the road
  const float sight = eye.y + (road.y - eye.y) * t - at.y;
  // With the eye 5 up and 8 behind, and the road point 10 ahead, t is 8/18 and the line passes
  // 2.78 over the car, so an offset of 2.8 drops to 2.38. Clearing the roof wins if the two
  // conflict.
  return std::max(lowest, std::min(h, sight - 0.4f));
}

void DirArrow::LateUpdate() {
  if (!followPlayer) return;
  // The car is switched on by the level set-up, after the level's own objects start.
  if (!player_ || !player_->activeInHierarchy()) {
    player_ = Engine::Current().world().FindWithTag("Player");
  }
  if (!player_) return;
  const glm::vec3 at = player_->transform().position();
  transform().SetPosition({at.x + followOffset.x, at.y + HeightOverCar(*player_), at.z + followOffset.z});
  const float want = TargetInView() ? 0.f : 1.f;
  const float step = fadeTime > 0.f ? Time::deltaTime() / fadeTime : 1.f;
  // Moves towards the goal by at most one step without overshooting, so a fade can reverse midway.
  shown_ = want > shown_ ? std::min(want, shown_ + step) : std::max(want, shown_ - step);
  // Eases both ends of the fade: 0.25 gives about 0.16 and 0.5 stays 0.5. The floor below keeps
  // the scale from reaching zero, which could not be inverted.
  const float k = shown_ * shown_ * (3.f - 2.f * shown_);
  transform().SetLocalScale(baseScale_ * std::max(k, 1e-3f));
}

}  // namespace bl
