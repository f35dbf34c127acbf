#include "packages/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bl {
namespace {
// Frame times are summed in floating point; a tenth of a millisecond of slack keeps a
// 0.5 s tween from ending one frame late on rounding alone.
constexpr double kSlack = 1e-4;
}  // namespace

double TweenTiming::total() const {
  if (loops < 0 && duration > 0) return std::numeric_limits<double>::infinity();
  return delay + static_cast<double>(std::max(duration, 0.f)) * std::max(loops, 1);
}

TweenProgress EvaluateTween(const TweenTiming& tm, double elapsed) {
  TweenProgress p;
  double active = elapsed - tm.delay + kSlack;
  if (active < 0) return p;
  p.begun = true;
  float local;
  int cycles = tm.loops == 0 ? 1 : tm.loops;
  if (tm.duration <= 0) {
    // Nothing to animate over: jump to the end (a zero-length loop would never end).
    p.finished = true;
    p.cycle = cycles > 0 ? cycles - 1 : 0;
    local = 1.f;
  } else {
    double c = std::floor(active / tm.duration);
    if (cycles > 0 && c >= cycles) {
      p.finished = true;
      p.cycle = cycles - 1;
      local = 1.f;
    } else {
      p.cycle = static_cast<int>(std::min(c, 1e9));
      local = static_cast<float>(
          std::clamp((active - kSlack - c * tm.duration) / tm.duration, 0.0, 1.0));
    }
  }
  auto ease = [&](float t) { return tm.eased ? EaseValue(tm.ease, t) : t; };
  bool odd = (p.cycle % 2) == 1;
  switch (tm.loopMode) {
    case LoopMode::Restart:
      p.raw = local;
      p.factor = ease(local);
      break;
    case LoopMode::Incremental:
      p.raw = local;
      p.factor = static_cast<float>(p.cycle) + ease(local);
      break;
    case LoopMode::Yoyo:
      p.raw = odd ? 1.f - local : local;
      p.factor = ease(p.raw);
      break;
    case LoopMode::PingPong:
      p.raw = odd ? 1.f - local : local;
      p.factor = odd ? 1.f - ease(local) : ease(local);
      break;
  }
  return p;
}

}  // namespace bl
