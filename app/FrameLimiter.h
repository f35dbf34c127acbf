#pragma once
#include <chrono>

namespace bl {

// Holds the loop to at most `fps` frames a second by sleeping out the rest of each frame.
// Vsync alone is not enough: where the driver refuses it (Xvfb, some laptops) a game
// without its own cap spins a core flat out in an idle menu.
class FrameLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FrameLimiter(int fps);
  // Sleeps until the next frame is due. A frame that ran long does not make the next ones
  // hurry to catch up.
  void Wait();
  double period() const { return period_.count(); }

 private:
  std::chrono::duration<double> period_;
  Clock::time_point next_;
};

}  // namespace bl
