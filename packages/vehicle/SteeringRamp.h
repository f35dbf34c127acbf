#pragma once

namespace bl {

// How the steering follows what the player holds (-1 full left .. 1 full right). Pushed
// out from straight it starts gently and gathers pace, as a thumb pushing a wheel round
// does, so a tap gives a small correction and a held key full lock; let go, it comes back
// briskly at first and settles into the centre. Each phase is an exponential curve solved
// exactly, so the steering after a time held does not depend on the frame rate.
struct SteeringRamp {
  float rampTime = 0.6f;     // s from straight to full lock with the input held
  float returnTime = 0.35f;  // s from full lock back to straight once let go

  // The steering `dt` seconds on from `steer` with `target` held.
  float Step(float steer, float target, float dt) const;
};

}  // namespace bl
