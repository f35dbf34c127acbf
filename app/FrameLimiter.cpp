/*
 * Keeps one due time, moves it on by a period per call and sleeps until then; an fps below 1
 * counts as 1.
 */
#include "app/FrameLimiter.h"

#include <algorithm>
#include <thread>

namespace bl {

FrameLimiter::FrameLimiter(int fps)
    : period_(1.0 / std::max(1, fps)), next_(Clock::now()) {}

void FrameLimiter::Wait() {
  auto period = std::chrono::duration_cast<Clock::duration>(period_);
  next_ += period;
  auto now = Clock::now();
  if (next_ < now - period) next_ = now;  // fell behind: start afresh
  if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace bl
