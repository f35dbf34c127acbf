/*
 * Turns an ease and a time fraction into the eased fraction. Most curves come from tweeny, run
 * from 0 to 1, while Spring and Punch are computed here. EaseValue deals with Punch first, then
 * pins both ends, and only then picks a curve; that order matters.
 */
#include "packages/tween/Ease.h"

#include <tweeny/tweeny.h>
#include <cstdint>  // tweeny needs it first on g++ 12

#include <algorithm>
#include <cmath>

namespace bl {
namespace {
using E = tweeny::easing;
constexpr float kPi = 3.14159265358979f;

template <class Curve>
float Run(const Curve& c, float t) {
  return c.run(t, 0.f, 1.f);
}

// Damped oscillation about 1; the frequency puts a zero of the cosine at t = 1 so the
// curve lands exactly on 1.
float SpringCurve(float t) { return 1.f - std::exp(-6.f * t) * std::cos(2.5f * kPi * t); }

constexpr float kPunchSwings = 6.f;
}  // namespace

float PunchCurve(float t, float swings) {
  t = std::clamp(t, 0.f, 1.f);
  // At least 1 swing keeps firstPeak at 0.5 or more, so the division below stays bounded.
  swings = std::max(swings, 1.f);
  float decay = (1.f - t) * (1.f - t);
  // Scaled so that the first swing peaks at about 1.
  float firstPeak = 1.f - 0.5f / swings;
  // The sine first peaks at t = 0.5 / swings, where decay equals firstPeak squared, so dividing by
  // that gives 1 there. For 6 swings: t = 1/12, firstPeak = 11/12, decay about 0.84.
  return std::sin(kPi * swings * t) * decay / (firstPeak * firstPeak);
}

float EaseValue(Ease ease, float t) {
  // Punch has to leave before the end checks: at t = 1 they return 1, while a punch ends at 0.
  if (ease == Ease::Punch) return PunchCurve(t, kPunchSwings);
  // Exact ends: the expo and elastic formulas miss them by a hair, and a finished tween
  // must sit on its target.
  if (t <= 0.f) return 0.f;
  if (t >= 1.f) return 1.f;
  switch (ease) {
    case Ease::Linear:
      return Run(E::linear, t);
    case Ease::InQuad:
      return Run(E::quadraticIn, t);
    case Ease::OutQuad:
      return Run(E::quadraticOut, t);
    case Ease::InOutQuad:
      return Run(E::quadraticInOut, t);
    case Ease::InCubic:
      return Run(E::cubicIn, t);
    case Ease::OutCubic:
      return Run(E::cubicOut, t);
    case Ease::InOutCubic:
      return Run(E::cubicInOut, t);
    case Ease::InQuart:
      return Run(E::quarticIn, t);
    case Ease::OutQuart:
      return Run(E::quarticOut, t);
    case Ease::InOutQuart:
      return Run(E::quarticInOut, t);
    case Ease::InQuint:
      return Run(E::quinticIn, t);
    case Ease::OutQuint:
      return Run(E::quinticOut, t);
    case Ease::InOutQuint:
      return Run(E::quinticInOut, t);
    case Ease::InSine:
      return Run(E::sinusoidalIn, t);
    case Ease::OutSine:
      return Run(E::sinusoidalOut, t);
    case Ease::InOutSine:
      return Run(E::sinusoidalInOut, t);
    case Ease::InExpo:
      return Run(E::exponentialIn, t);
    case Ease::OutExpo:
      return Run(E::exponentialOut, t);
    case Ease::InOutExpo:
      return Run(E::exponentialInOut, t);
    case Ease::InCirc:
      return Run(E::circularIn, t);
    case Ease::OutCirc:
      return Run(E::circularOut, t);
    case Ease::InOutCirc:
      return Run(E::circularInOut, t);
    case Ease::InBack:
      return Run(E::backIn, t);
    case Ease::OutBack:
      return Run(E::backOut, t);
    case Ease::InOutBack:
      return Run(E::backInOut, t);
    case Ease::InElastic:
      return Run(E::elasticIn, t);
    case Ease::OutElastic:
      return Run(E::elasticOut, t);
    case Ease::InOutElastic:
      return Run(E::elasticInOut, t);
    case Ease::InBounce:
      return Run(E::bounceIn, t);
    case Ease::OutBounce:
      return Run(E::bounceOut, t);
    case Ease::InOutBounce:
      return Run(E::bounceInOut, t);
    case Ease::Spring:
      // At t = 0.4 the cosine is -1 and the value is 1 + e^-2.4, about 1.09: the overshoot.
      return SpringCurve(t);
    // Already returned above; the label keeps every ease listed in the switch.
    case Ease::Punch:
      break;
  }
  return t;
}

const char* EaseName(Ease ease) {
  // Searches the name table in Ease.h, so an ease without an entry there comes out as "?".
  for (auto& [name, value] : EnumNames<Ease>::values) {
    if (value == ease) return name;
  }
  return "?";
}

}  // namespace bl
