#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Keeps a character busy for as long as the level runs: its Animator plays "idle",
// "waving" and "handsOpen" for 20 s each, round and round. PlayAnimVeryIdle (for an
// animation event) slips in 20 s of "veryidle" before the cycle goes on from "idle".
class driverAnimation : public Behaviour {
 public:
  static constexpr double kHold = 20;  // seconds per gesture

  void Start() override;
  void Reflect(Reflector& r) override;

  void PlayAnimIdle();
  void PlayAnimWaving();
  void PlayAnimHands();
  void PlayAnimVeryIdle();

 private:
  Routine Gesture(const char* state, void (driverAnimation::*then)());
  int cycle_ = 0;  // bumped by each gesture: an older one that wakes up stops there
};

}  // namespace bl
