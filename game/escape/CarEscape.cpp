/*
 * Turns taps, swipes and collisions into the motion of one car. A tap sets go, a swipe then sets
 * goUp or goDown through Decide, Drive turns these into velocity on each update, and Crash clears
 * all three. Update drives before it reads gestures, so a swipe moves the car from the next update
 * on. The static waitTimer and moves are shared with the level animator, which resets both, and
 * with the hint, which watches moves.
 */
#include "game/escape/CarEscape.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneLoader.h"
#include "game/escape/CarEscapeLevelAnimator.h"
#include "packages/tween/Tween.h"

namespace bl {

void CarEscape::Reflect(Reflector& r) {
  // Speed has to stay above zero because Drive takes its sign from goUp or goDown; a negative
  // speed would swap forwards and backwards.
  r.field("car", car)
      .field("dirVector", dirVector, Range::Between(-1, 1))
      .field("speed", speed, Range::Above(0, 200))
      .field("swipeRange", swipeRange, Range::Between(0, 10000))
      .field("tapRange", tapRange, Range::Between(0, 10000))
      .field("headLights", headLights)
      .field("raycastPos", raycastPos, Range::Between(-100, 100))
      .field("hitSfx", hitSfx)
      .field("shakeRotation", shakeRotation, Range::Between(-360, 360))
      .field("target", target)
      .field("collisionEffect", collisionEffect)
      .field("effectLifetime", effectLifetime, Range::Between(0, 3600));
}

void CarEscape::Awake() {
  if (car) carRigidbody = car->gameObject()->GetComponent<Rigidbody>();
}

Rigidbody* CarEscape::body() const {
  // Taken at creation; a car wired up after that finds its body on first use.
  if (!carRigidbody && car) carRigidbody = car->gameObject()->GetComponent<Rigidbody>();
  return carRigidbody.get();
}

void CarEscape::OnTapped(const PointerEventData&) { go = true; }

void CarEscape::Update() {
  // The animator raises throwRay once the lot's props have grown to full size, so the way is not
  // judged while they are still popping in.
  if (gameObject()->CompareTag("Player") && CarEscapeLevelAnimator::throwRay) ClearWayCheck();
  Drive();
  Gestures();
  if (gameObject()->CompareTag("Player")) IdleHint();
}

void CarEscape::ClearWayCheck() {
  // The first headlight stands for all of them: once it is on, no more rays are cast.
  if (!car || headLights.empty() || !headLights[0] || headLights[0]->activeSelf()) return;
  RaycastHit hit;
  const glm::vec3 from = car->position() + glm::vec3(0, raycastPos, 0);
  // The marker is a trigger beyond the exit, so triggers count for this ray.
  if (!Physics::Raycast(from, {1, 0, 0}, hit, kClearWayLength, QueryTriggerInteraction::Collide)) return;
  // A car in the way is hit before the marker and has another name, so the lights stay off.
  if (!hit.gameObject || hit.gameObject->name() != "Path Enabler") return;
  for (auto& light : headLights) {
    if (light) light->SetActive(true);
  }
}

void CarEscape::Drive() {
  Rigidbody* rb = body();
  if (!go || !rb) return;
  // Crash leaves the body kinematic, and a kinematic body is not moved by its velocity, so this
  // has to come first. Setting the velocity again on each update keeps the speed constant: speed 8
  // along (1, 0, 0) with goDown gives (-8, 0, 0).
  rb->SetKinematic(false);
  if (goUp) {
    rb->SetVelocity(speed * dirVector);
  } else if (goDown) {
    rb->SetVelocity(-speed * dirVector);
  }
}

void CarEscape::Decide(bool forward) {
  // Ends the reading of this swipe until the finger lifts, since Moved arrives many times in one
  // gesture and each would count as another move. It is set even when the car is on no lane.
  stopTouch = true;
  if (!OnLane()) return;
  if (forward) {
    goUp = true;
  } else {
    goDown = true;
  }
  ++moves;
}

void CarEscape::Gestures() {
  const InputState& input = Engine::Current().input();
  if (!go || input.touchCount() == 0) return;
  waitTimer = 0;
  const Touch& t = input.GetTouch(0);
  if (t.phase == TouchPhase::Began) startTouchPos_ = t.position;
  if (t.phase == TouchPhase::Moved) {
    currentTouchPos_ = t.position;
    if (!stopTouch) {
      // Measured from where the touch began, so a slow drag adds up. Sideways is tested before up
      // and down: with a range of 40, a swipe of (50, -60) counts as forwards.
      const glm::vec2 d = currentTouchPos_ - startTouchPos_;
      if (d.x < -swipeRange) {
        Decide(false);
      } else if (d.x > swipeRange) {
        Decide(true);
      } else if (d.y > swipeRange) {
        Decide(true);
      } else if (d.y < -swipeRange) {
        Decide(false);
      }
    }
  }
  if (t.phase == TouchPhase::Ended) {
    stopTouch = false;
    endTouchPos_ = t.position;
    const glm::vec2 d = endTouchPos_ - startTouchPos_;
    if (std::abs(d.x) < tapRange && std::abs(d.y) < tapRange) Log::Write("tap");
  }
}

void CarEscape::IdleHint() {
  // Only the car tagged "Player" gets here. The timer is shared, so if every car added its frame
  // time the hint would come far too early.
  if (waitTimer < kIdleHintSeconds) {
    waitTimer += Time::deltaTime();
    return;
  }
  waitTimer = 0;
  Tween::PunchScale(gameObject(), glm::vec3(1), 1);
}

void CarEscape::OnCollisionEnter(const Collision& c) { Crash(c); }
// A car already touching something when it sets off gets no new Enter, so Stay has to stop it too.
void CarEscape::OnCollisionStay(const Collision& c) { Crash(c); }

void CarEscape::Crash(const Collision& c) {
  // Clearing go below makes this the guard against the Stay calls that follow: one run gives one
  // crash. A car that was not selected does not react to being hit.
  if (!go) return;
  Rigidbody* rb = body();
  // A car that was tapped but not yet sent has no motion to undo, so it stays where it is. One
  // going forwards along z is moved by (0, 0, -1).
  if (rb && (goUp || goDown)) {
    // One unit back against the motion, on the lane's axis.
    const float back = goUp ? -1.f : 1.f;
    glm::vec3 step(0);
    if (dirVector.x == 1) {
      step.x = back;
    } else if (dirVector.z == 1) {
      step.z = back;
    }
    rb->transform().SetPosition(rb->transform().position() + step);
  }
  if (rb) {
    rb->SetKinematic(true);
    rb->SetVelocity(glm::vec3(0));
  }
  go = goUp = goDown = false;
  if (target) Tween::PunchRotation(target.get(), shakeRotation, 1);
  if (auto* source = gameObject()->GetComponent<AudioSource>(); source && !hitSfx.empty()) {
    source->PlayOneShot(hitSfx);
  }
  if (!collisionEffect.empty()) {
    // A collision may list no contact points; the car's own position then serves. The effect
    // appears half a unit above.
    const glm::vec3 at = (c.contacts.empty() ? transform().position() : c.contacts[0].point) +
                         glm::vec3(0, 0.5f, 0);
    if (GameObject* fx = SceneLoader::InstantiatePrefab(collisionEffect)) {
      fx->transform().SetPosition(at);
      fx->transform().SetRotation(glm::quat(1, 0, 0, 0));
      StartCoroutine(RemoveLater(fx));
    }
  }
}

Routine CarEscape::RemoveLater(Ref<GameObject> effect) {
  co_await Wait(effectLifetime);
  // The effect may have gone during the wait, for instance with its scene.
  if (effect) Engine::Current().world().Destroy(effect.get());
}

}  // namespace bl
