#pragma once
#include <cstdint>
#include <memory>

#include "packages/tween/Ease.h"

namespace bl {

class GameObject;

// How a tween repeats.
enum class LoopMode {
  Restart,      // each cycle starts again from the start value
  Yoyo,         // every other cycle runs backwards, the ease mirrored in time
  PingPong,     // every other cycle runs from the end back to the start, same ease
  Incremental,  // each cycle carries on from where the last one ended
};
BL_ENUM_NAMES(LoopMode, {"Restart", LoopMode::Restart}, {"Yoyo", LoopMode::Yoyo},
              {"PingPong", LoopMode::PingPong}, {"Incremental", LoopMode::Incremental});

// When a tween runs and how its progress is shaped.
struct TweenTiming {
  float duration = 1;  // seconds per cycle
  float delay = 0;     // seconds before the first cycle
  Ease ease = Ease::OutQuad;
  bool eased = true;  // false for punch and shake, which follow their own curves
  int loops = 1;      // cycles; -1 (any negative) repeats for ever, 0 counts as 1
  LoopMode loopMode = LoopMode::Restart;
  bool ignoreTimeScale = false;  // real time instead of game time

  // Length of the whole tween including the delay; infinite when it loops for ever.
  double total() const;
};

// Where a tween stands after `elapsed` seconds.
struct TweenProgress {
  bool begun = false;     // the delay is over
  bool finished = false;  // the last cycle is over
  int cycle = 0;
  float factor = 0;  // eased share of the way from start to end (may leave [0, 1])
  float raw = 0;     // linear share within the cycle, direction applied
};
TweenProgress EvaluateTween(const TweenTiming& timing, double elapsed);

// What a tween writes: the start values are taken once, then values along the way.
class TweenWriter {
 public:
  virtual ~TweenWriter() = default;
  // The object written to; the tween ends when it is gone.
  virtual GameObject* target() const = 0;
  // Takes the start values; false when there is nothing to write to.
  virtual bool Capture() = 0;
  // `factor`: eased share from start to end; `raw`: linear progress (punch, shake).
  virtual void Write(float factor, float raw) = 0;
};

}  // namespace bl
