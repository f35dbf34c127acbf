#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// The end of a pedestrian crossing, as a level sets it up: switched on with the
// pedestrian (one of a pedestrianShow's Cube1 and Cube2), it waits until the pedestrian
// has gone (a walker that vanishes on arrival) or `maxSeconds` have passed, at least
// `minSeconds`, then cuts back to the chase camera and lets the player's car go. An audio
// source beside it (the crossing's beeps, looped) is stopped then.
class CrossingRelease : public Behaviour {
 public:
  Ref<GameObject> gameplayCamera;  // the chase camera, back on
  Ref<GameObject> camera;          // the crossing camera, off
  Ref<GameObject> Pedestrian;      // waited for until it is no longer active
  float minSeconds = 1.f;
  float maxSeconds = 12.f;

  void OnEnable() override;
  void Reflect(Reflector& r) override;

 private:
  Routine WaitForCrossing();
};

}  // namespace bl
