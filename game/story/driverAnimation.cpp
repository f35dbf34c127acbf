/*
 * Chains gestures without end: each public method starts a routine that plays one state, holds it
 * and calls the next method. A shared counter lets the newest gesture retire those still waiting.
 */
#include "game/story/driverAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/Reflector.h"

namespace bl {

void driverAnimation::Reflect(Reflector& r) {
  r.op("PlayAnimIdle", this, &driverAnimation::PlayAnimIdle)
      .op("PlayAnimWaving", this, &driverAnimation::PlayAnimWaving)
      .op("PlayAnimHands", this, &driverAnimation::PlayAnimHands)
      .op("PlayAnimVeryIdle", this, &driverAnimation::PlayAnimVeryIdle);
}

void driverAnimation::Start() { PlayAnimIdle(); }

void driverAnimation::PlayAnimIdle() { StartCoroutine(Gesture("idle", &driverAnimation::PlayAnimWaving)); }
void driverAnimation::PlayAnimWaving() { StartCoroutine(Gesture("waving", &driverAnimation::PlayAnimHands)); }
void driverAnimation::PlayAnimHands() { StartCoroutine(Gesture("handsOpen", &driverAnimation::PlayAnimIdle)); }
void driverAnimation::PlayAnimVeryIdle() {
  StartCoroutine(Gesture("veryidle", &driverAnimation::PlayAnimIdle));
}

Routine driverAnimation::Gesture(const char* state, void (driverAnimation::*then)()) {
  // If idle takes 1 and veryidle takes 2 five seconds later, idle wakes at 20 s, sees 2 and stops,
  // while veryidle moves on at 25 s.
  const int mine = ++cycle_;
  if (auto* animator = gameObject()->GetComponent<Animator>()) animator->Play(state);
  co_await Wait(kHold);
  // Only one gesture runs: one started meanwhile (an animation event) took over.
  if (mine == cycle_) (this->*then)();
}

}  // namespace bl
