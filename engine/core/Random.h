#pragma once
#include <cstdint>
#include <random>

namespace bl {

// The engine's seeded generator; every random choice of the game comes from here so a
// run can be replayed from its seed.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : rng_(seed) {}
  void Seed(uint64_t seed) { rng_.seed(seed); }
  // [lo, hi] for floats.
  float Range(float lo, float hi) {
    return lo + (hi - lo) * std::uniform_real_distribution<float>(0.f, 1.f)(rng_);
  }
  // [lo, hi) for integers; lo when the range is empty.
  int Range(int lo, int hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<int>(lo, hi - 1)(rng_);
  }
  float value() { return Range(0.f, 1.f); }
  // A seed for a generator of its own (a level's, so that its drive can be replayed).
  uint64_t NextSeed() { return rng_(); }

  // The current engine's generator.
  static Random& Global();

 private:
  std::mt19937_64 rng_;
};

}  // namespace bl
