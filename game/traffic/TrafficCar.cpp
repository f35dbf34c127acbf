/*
 * Halts a path-following car while the player's collider stays in its trigger, and restarts it
 * after a delay. OnTriggerStay applies the halt anew at each contact and stamps lastStay_;
 * OnTriggerExit starts Resume, which compares that stamp with the time of the exit to decide
 * whether it may still drive on.
 */
#include "game/traffic/TrafficCar.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/path/PathFollower.h"

namespace bl {

void TrafficCar::Reflect(Reflector& r) {
  r.field("pathFollower", pathFollower).field("animator", animator);
  r.field("animSpeed", animSpeed, Range::Between(0, 100));
}

void TrafficCar::Start() {
  SetTyreSpeed(animSpeed);
  body_ = gameObject()->GetComponent<Rigidbody>();
  horn_ = gameObject()->GetComponent<AudioSource>();
}

bool TrafficCar::stopped() const {
  const PathFollower* f = pathFollower.get();
  return f && f->pause;
}

void TrafficCar::SetTyreSpeed(float s) {
  if (Animator* a = animator.get()) {
    if (AnimatorState* tyres = a->GetState(kTyreState)) tyres->speed = s;
  }
}

void TrafficCar::OnTriggerStay(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  lastStay_ = Time::time();
  if (PathFollower* f = pathFollower.get()) f->pause = true;
  SetTyreSpeed(0.f);
  if (Rigidbody* b = body_.get()) b->SetKinematic(true);
  // Stays repeat for as long as the player is in front, so a horn that is already on is not
  // enabled again.
  if (AudioSource* horn = horn_.get(); horn && !horn->enabled()) horn->SetEnabled(true);
}

void TrafficCar::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) StartCoroutine(Resume());
}

Routine TrafficCar::Resume() {
  // Exit at 10 s, back in at 10.5 s, out again at 11 s: this run wakes at 12 s, finds a later stay
  // and ends, and the second exit's run drives on at 13 s.
  const double left = Time::time();
  if (AudioSource* horn = horn_.get()) horn->SetEnabled(false);
  co_await Wait(kResumeDelay);
  // Back in front meanwhile: that stay holds the car, and its own exit resumes it.
  if (lastStay_ > left) co_return;
  if (Rigidbody* b = body_.get()) b->SetKinematic(true);
  if (PathFollower* f = pathFollower.get()) f->pause = false;
  SetTyreSpeed(animSpeed);
  co_await NextFrame();
}

}  // namespace bl
