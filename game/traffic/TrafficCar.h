#pragma once
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "packages/path/PathFollower.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A car of the traffic: rides its path follower with its tyres turning, and stops and
// sounds its horn (its own AudioSource, switched on) for as long as the player's car is
// in the trigger volume in front of it; it drives on 2 s after the player has left.
class TrafficCar : public Behaviour {
 public:
  static constexpr const char* kTyreState = "Traffic Car Tyres Animation";
  static constexpr float kResumeDelay = 2.f;

  Ref<PathFollower> pathFollower;
  Ref<Animator> animator;  // holds the tyre state
  float animSpeed = 1.f;   // tyre clip speed while driving

  void Start() override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Reflect(Reflector& r) override;

  bool stopped() const;

 private:
  Routine Resume();
  void SetTyreSpeed(float s);

  Ref<Rigidbody> body_;
  Ref<AudioSource> horn_;
  double lastStay_ = -1;  // game time the player's car was last seen in front
};

}  // namespace bl
