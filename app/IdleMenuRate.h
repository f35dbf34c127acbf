#pragma once
#include <algorithm>
#include <chrono>

namespace bl {

// The menu left alone for kIdleSeconds draws at kIdleFps at most (its camera circles the car
// at 4 degrees a second: 0.13 of a degree a frame at 30, still smooth), and at its own rate
// again at the first input. A level never rests: a player may be watching the road.
class IdleMenuRate {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr double kIdleSeconds = 10.0;
  static constexpr int kIdleFps = 30;

  explicit IdleMenuRate(Clock::time_point now = Clock::now()) : lastInput_(now) {}
  void Input(Clock::time_point now) { lastInput_ = now; }
  // The frame cap for now, given the player's cap; `changed` says whether it just moved.
  int Cap(Clock::time_point now, bool inMenu, int playerCap, bool& changed) {
    const bool idle = inMenu && now - lastInput_ >= std::chrono::duration<double>(kIdleSeconds);
    changed = idle != resting_;
    resting_ = idle;
    return idle ? std::min(kIdleFps, playerCap) : playerCap;
  }

 private:
  Clock::time_point lastInput_;
  bool resting_ = false;
};

}  // namespace bl
