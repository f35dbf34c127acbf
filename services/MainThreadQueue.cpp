#include "services/MainThreadQueue.h"

namespace bl {

void MainThreadQueue::Post(std::function<void()> action) {
  // Calling an empty std::function throws, so it is dropped here rather than failing in Drain.
  if (!action) return;
  std::lock_guard<std::mutex> lock(mutex_);
  actions_.push_back(std::move(action));
}

size_t MainThreadQueue::Drain() {
  std::vector<std::function<void()>> now;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Actions run after the lock is released, so they may call Post.
    now.swap(actions_);
  }
  for (auto& a : now) a();
  return now.size();
}

size_t MainThreadQueue::pending() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return actions_.size();
}

}  // namespace bl
