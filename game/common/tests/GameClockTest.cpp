/*
 * Checks waits built from ClockStamp and ClockReached inside a coroutine, while the Harness steps
 * the frames. Waiter logs the frame number as each of its two waits ends, and the tests compare
 * that log with the frames run. The second test stops the clock through the time scale.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"
#include "game/common/GameClock.h"

namespace bl {
namespace {

class Waiter : public Behaviour {
 public:
  std::vector<uint64_t> frames;
  Routine Run(double a, double b) {
    // The stamp is taken once, on entering the loop, so b is counted from the end of a's wait.
    for (const double until = ClockStamp(a); !ClockReached(until);) co_await NextFrame();
    frames.push_back(Time::frameCount());
    for (const double until = ClockStamp(b); !ClockReached(until);) co_await NextFrame();
    frames.push_back(Time::frameCount());
  }
};

TEST(GameClock, YieldsFrameByFrameUntilTheStamp) {
  Harness h;
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  h.Frame();  // frame 1
  w->StartCoroutine(w->Run(0, 1));
  EXPECT_EQ(w->frames, std::vector<uint64_t>{1}) << "a wait that is over does not yield";
  h.RunFrames(59);
  EXPECT_EQ(w->frames.size(), 1u);
  h.Frame();  // frame 61: one second of 1/60 s frames after the stamp, drift and all
  EXPECT_EQ(w->frames, (std::vector<uint64_t>{1, 61}));
}

TEST(GameClock, FrozenWithTheClock) {
  Harness h;
  auto* w = GameObject::Create("W")->AddComponent<Waiter>();
  w->StartCoroutine(w->Run(0.5, 0));
  Time::SetTimeScale(0);
  h.RunFor(2);
  EXPECT_TRUE(w->frames.empty());
  Time::SetTimeScale(1);
  // 0.55 s outlasts the 0.5 s wait, and the zero wait after it adds its entry without yielding.
  h.RunFor(0.55);
  EXPECT_EQ(w->frames.size(), 2u);
}

}  // namespace
}  // namespace bl
