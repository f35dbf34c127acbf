#pragma once
#include <vector>

namespace bl {

// The graphics level for the "Auto" quality, from measured frames: steps down when frames
// do not keep to their budget, up when they use well under half of it. A level it had to
// leave for being too slow is never tried again in the run, so it settles instead of
// going back and forth. Levels are 0 (low) to 2 (high).
class AutoQuality {
 public:
  explicit AutoQuality(int start = 1);

  // One drawn frame: how long it took (events, update, drawing; presenting too unless it
  // waits for the display), how long since the last one began, and the budget of a frame
  // at the frame cap, all in ms. Returns the level to draw at from now on.
  int Feed(double busyMs, double intervalMs, double budgetMs);
  int level() const { return level_; }
  int ceiling() const { return ceiling_; }
  int changes() const { return changes_; }

  static constexpr int kWarmUp = 30;  // frames after a change that are not judged (new shaders)
  static constexpr int kWindow = 60;  // frames judged together

 private:
  int level_;
  int ceiling_ = 2;
  int skip_ = kWarmUp;
  int changes_ = 0;
  std::vector<double> busy_, interval_;
};

}  // namespace bl
