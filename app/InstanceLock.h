#pragma once
#include <string>

namespace bl {

// One running game per data folder: two would write the same saves and analytics log over
// each other. Held with flock on "bayline.lock" in the folder (the kernel lets go of it
// when the process ends, however it ends), so a stale file never blocks a start.
class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  enum class Outcome { Held, Busy, Unavailable };
  // Busy: another process holds the folder (`holder()` is its pid, 0 when unknown).
  // Unavailable: no lock could be made (a read-only folder, which no one writes then).
  Outcome Acquire(const std::string& dataDir);
  long holder() const { return holder_; }

 private:
  int fd_ = -1;
  long holder_ = 0;
};

}  // namespace bl
