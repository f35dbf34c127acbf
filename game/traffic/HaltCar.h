#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A zone on a moving platform (a lift, a ferry): the player's car is held on x and z
// while the platform plays `clip`, riding along with it when `isChild` is set, and is let
// go 1 s + the clip + 0.5 s after it entered. It fires once.
class HaltCar : public Behaviour {
 public:
  static constexpr float kBeforeClip = 1.f;
  static constexpr float kAfterClip = 0.5f;

  bool isChild = false;
  AnimationClip clip;  // played by name on the Animation of this object or an ancestor

  void ReleaseCar();

  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

  Rigidbody* heldBody() const { return held_.get(); }

 private:
  Routine Release();
  Ref<Rigidbody> held_;
};

}  // namespace bl
