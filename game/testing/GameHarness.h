#pragma once
#include <cstdint>

#include "engine/testing/Harness.h"

namespace bl {

// The headless harness for game tests: the shipped content, every component of the game
// registered, the console log muted (a test that reads lines records them), and the process-wide state a game can
// change (the hand-over state between scenes, the ad policy, the steering settings, the
// screen size) as a fresh process has it, on the way in and again on the way out, so no
// test leaves its settings to the next.
class GameHarness : public Harness {
 public:
  explicit GameHarness(uint64_t seed = 1);
  ~GameHarness() override;
  GameHarness(const GameHarness&) = delete;
  GameHarness& operator=(const GameHarness&) = delete;

  // That state as a fresh process has it.
  static void ResetProcessState();
};

}  // namespace bl
