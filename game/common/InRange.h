#pragma once
#include <vector>

namespace bl {

// Whether `i` indexes `v`. Level, car and preset numbers come from content and the hand-over
// state, so every array lookup by them checks first.
template <class T>
bool InRange(const std::vector<T>& v, int i) {
  return i >= 0 && i < static_cast<int>(v.size());
}

}  // namespace bl
