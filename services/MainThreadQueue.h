#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace bl {

// Work handed to the main thread by other threads (an SDK raising its events): posted from
// any thread, run on the main thread when it drains the queue.
class MainThreadQueue {
 public:
  void Post(std::function<void()> action);
  // Runs, in posting order, what was posted before this call; actions they post wait for
  // the next drain. Returns how many ran.
  size_t Drain();
  size_t pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> actions_;
};

}  // namespace bl
