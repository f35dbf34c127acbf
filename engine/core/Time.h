#pragma once
#include <cstdint>

namespace bl {

// The clocks of the frame loop. Game time advances by real time × timeScale; real time is
// unaffected by timeScale. Inside FixedUpdate deltaTime reads the fixed step.
struct TimeState {
  double time = 0;               // game time since start
  double unscaledTime = 0;       // real time since start
  double fixedTime = 0;          // game time of the last physics step
  float deltaTime = 0;           // this frame, scaled
  float unscaledDeltaTime = 0;   // this frame, real (capped)
  float timeScale = 1;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxDeltaTime = 1.f / 3.f;
};

// Static view of the current engine's clocks, as game code reads them.
struct Time {
  static double time();
  static double unscaledTime();
  static double realtimeSinceStartup() { return unscaledTime(); }
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime() { return TimeState::kFixedDeltaTime; }
  static float timeScale();
  static void SetTimeScale(float s);
  static uint64_t frameCount();
};

}  // namespace bl
