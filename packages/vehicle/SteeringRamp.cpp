#include "packages/vehicle/SteeringRamp.h"

#include <algorithm>
#include <cmath>

namespace bl {
namespace {

// Offsets of the two curves: how fast the first moment of each swing is, as a share of
// full lock per unit of the curve's rate (smaller: a gentler start, or a softer landing).
constexpr float kRampOffset = 0.25f;
constexpr float kReturnOffset = 0.15f;

// Out from 0 towards 1: s(t) = a (e^{kt} - 1), reaching 1 at `time`.
float Out(float s, float dt, float time) {
  if (time <= 0.f) return 1.f;
  const float k = std::log(1.f + 1.f / kRampOffset) / time;
  return (s + kRampOffset) * std::exp(k * dt) - kRampOffset;
}

// Back from s towards 0: s(t) = (s0 + b) e^{-kt} - b, from 1 to 0 in `time`.
float In(float s, float dt, float time) {
  if (time <= 0.f) return 0.f;
  const float k = std::log((1.f + kReturnOffset) / kReturnOffset) / time;
  return (s + kReturnOffset) * std::exp(-k * dt) - kReturnOffset;
}

}  // namespace

float SteeringRamp::Step(float steer, float target, float dt) const {
  if (dt <= 0.f) return steer;
  target = std::clamp(target, -1.f, 1.f);
  const float side = steer != 0.f ? (steer > 0.f ? 1.f : -1.f) : (target > 0.f ? 1.f : -1.f);
  const float s = std::abs(steer), t = target * side;  // in the frame of the current side
  if (t >= s) {
    // Further out on the same side (or out from straight).
    return side * std::min(Out(s, dt, rampTime), t);
  }
  if (t >= 0.f) {
    // Back towards a smaller angle on the same side.
    return side * std::max(t + In(s - t, dt, returnTime), t);
  }
  // Across to the other side: back to straight first, then out with what time is left.
  const float back = In(s, dt, returnTime);
  if (back > 0.f) return side * back;
  const float k = std::log((1.f + kReturnOffset) / kReturnOffset) / std::max(returnTime, 1e-4f);
  const float used = std::log((s + kReturnOffset) / kReturnOffset) / k;
  return -side * std::min(Out(0.f, dt - used, rampTime), -t);
}

}  // namespace bl
