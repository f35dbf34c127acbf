#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A trigger on a lift platform. A second after the player's car rolls on, it switches on
// the lift's Animator (on this object or an ancestor, left disabled in the editor) and holds
// the car along the ground, free to rise and settle with the platform, until half a second
// after the lift's clip has run. Each entry runs its own timetable.
class StartElevator : public Behaviour {
 public:
  static constexpr float kStartDelay = 1.f;
  static constexpr float kSettle = 0.5f;

  AnimationClip clip;  // the lift's movement; only its length is used

  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

 private:
  Routine WaitForElevator(Ref<GameObject> car);
};

}  // namespace bl
