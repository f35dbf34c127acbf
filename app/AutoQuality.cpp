#include "app/AutoQuality.h"

#include <algorithm>

namespace bl {
namespace {

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

AutoQuality::AutoQuality(int start) : level_(std::clamp(start, 0, 2)) {}

int AutoQuality::Feed(double busyMs, double intervalMs, double budgetMs) {
  if (skip_ > 0) {
    --skip_;
    return level_;
  }
  busy_.push_back(busyMs);
  interval_.push_back(intervalMs);
  if (static_cast<int>(busy_.size()) < kWindow) return level_;
  const double busy = Median(busy_), interval = Median(interval_);
  busy_.clear();
  interval_.clear();
  // Late frames, or frames that leave no room: a level down, and never this one again.
  if ((interval > budgetMs * 1.15 || busy > budgetMs * 0.95) && level_ > 0) {
    ceiling_ = level_ - 1;
    --level_;
    ++changes_;
    skip_ = kWarmUp;
  } else if (busy < budgetMs * 0.5 && level_ < ceiling_) {
    // A level up costs up to about twice as much: only with that much room.
    ++level_;
    ++changes_;
    skip_ = kWarmUp;
  }
  return level_;
}

}  // namespace bl
