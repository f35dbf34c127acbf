/*
 * Moves an object towards one waypoint frame by frame, with optional reactions on arrival and a
 * scripted pause on the way. Update measures the distance, may start FaceUpAnger, then steps,
 * talks or deactivates the object. The two share a pair of flags: go holds back the walking while
 * the scene plays, and sizeUpCalled_ keeps a second scene from starting. Update never advances
 * num, so the walker keeps to one target until num is set anew.
 */
#include "game/traffic/WaypointSystem.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/traffic/WaypointStep.h"
#include "packages/tween/Tween.h"

namespace bl {

void WaypointSystem::Reflect(Reflector& r) {
  r.field("Waypoints", Waypoints).field("num", num);
  // Arriving needs some room: a step can overshoot the point itself.
  r.field("minDist", minDist, Range::Above(0, 100));
  r.field("Speed", Speed, Range::Between(0, 100));
  r.field("dist", dist, Range::Between(0, 100000)).field("go", go);
  r.field("isDisable", isDisable).field("isAnimate", isAnimate);
  r.field("anger", anger).field("halt", halt);
  r.index("num", num, Waypoints.size(), "Waypoints");
}

GameObject* WaypointSystem::Target() const {
  if (num < 0 || num >= static_cast<int>(Waypoints.size())) return nullptr;
  return Waypoints[num].get();
}

void WaypointSystem::Start() {
  if (isAnimate) {
    Tween::ScaleTo(gameObject(), {.scale = glm::vec3(0.6f),
                                  .time = 0.5f,
                                  .easetype = Ease::Linear,
                                  .looptype = LoopType::pingPong});
  }
  anim_ = gameObject()->GetComponent<Animation>();
}

void WaypointSystem::Update() {
  GameObject* target = Target();
  // Without a target the whole frame is skipped, arrival included, and dist keeps its last value.
  if (!target) return;
  const glm::vec3 to = target->transform().position();
  dist = glm::distance(transform().position(), to);
  // The window is 0.1 m wide, so steps must stay shorter than that to land in it: 1.4 m/s at 60
  // frames a second gives about 0.023 m.
  if (dist > kAngerNear && dist < kAngerFar && num == 1 && !sizeUpCalled_) {
    StartCoroutine(FaceUpAnger());
  }
  if (go) {
    if (dist > minDist) {
      StepTowards(transform(), to, Speed, Time::deltaTime());
    } else if (halt) {
      Animation* a = anim_.get();
      // Fades in only if the clip is not playing yet; otherwise the fade would be asked for again
      // each frame at the waypoint.
      if (a && !a->IsPlaying("Talking")) a->CrossFade("Talking", 0.4f);
    }
  }
  // dist was measured before this frame's step, so a walker that has just come within minDist
  // vanishes on the next frame.
  if (isDisable && dist < minDist) gameObject()->SetActive(false);
}

Routine WaypointSystem::FaceUpAnger() {
  Animation* a = gameObject()->GetComponentInChildren<Animation>();
  GameObject* figure =
      gameObject()->children().empty() ? nullptr : gameObject()->children().front();
  // Capturing by reference holds across the waits, because the captured pointer lives in the
  // coroutine's own frame.
  auto play = [&](const std::string& clip) {
    if (a) a->Play(clip);
  };
  go = false;
  sizeUpCalled_ = true;
  play("idle");
  if (figure) {
    Tween::ScaleTo(figure, {.scale = figure->transform().localScale() + glm::vec3(0.5f),
                            .time = 0.5f,
                            .easetype = Ease::OutExpo});
  }
  // Outlasts the 0.5 s growth, so the anger clip starts on the full-size figure.
  co_await Wait(0.6f);
  if (anger) play(anger.name());
  co_await Wait(anger.length() + 1.f);
  play("idle");
  if (figure) {
    // Works from the present scale: a figure grown from 1 to 1.5 returns to 1, provided the growth
    // has finished.
    Tween::ScaleTo(figure, {.scale = figure->transform().localScale() - glm::vec3(0.5f),
                            .time = 0.5f,
                            .easetype = Ease::OutExpo});
  }
  co_await Wait(0.6f);
  go = true;
  play("walk");
  // The walker is moving again while the flag still blocks a new scene; a second at 1.4 m/s takes
  // it well past the 0.1 m window.
  co_await Wait(1.f);
  sizeUpCalled_ = false;
  co_await NextFrame();
}

void WaypointSystem::OnCollisionEnter(const Collision& c) {
  GameObject* other = c.collider ? c.collider->gameObject() : c.gameObject;
  if (other && other->CompareTag("Player")) gameObject()->SetActive(false);
}

}  // namespace bl
