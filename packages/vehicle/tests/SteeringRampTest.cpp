#include <gtest/gtest.h>

#include "packages/vehicle/SteeringRamp.h"

namespace bl::test {
namespace {

float Hold(const SteeringRamp& r, float from, float target, float seconds, float dt = 0.02f) {
  float s = from;
  for (float t = 0; t < seconds - 1e-6f; t += dt) s = r.Step(s, target, dt);
  return s;
}

// The curve a held key draws: gentle at first, gathering pace, full lock at the ramp time;
// let go, brisk at first and settling into the centre at the return time.
TEST(SteeringRampTest, AHeldKeyRampsInAndALetGoReturnsAlongTheirCurves) {
  const SteeringRamp ramp;  // 0.6 s in, 0.35 s back
  struct Point {
    float held, lo, hi;
  };
  const Point in[] = {{0.1f, 0.05f, 0.12f}, {0.2f, 0.13f, 0.25f}, {0.3f, 0.25f, 0.4f},
                      {0.45f, 0.5f, 0.75f}, {0.6f, 0.99f, 1.f}, {1.f, 1.f, 1.f}};
  float last = 0;
  for (const Point& p : in) {
    SCOPED_TRACE(p.held);
    float s = Hold(ramp, 0, 1, p.held);
    EXPECT_GE(s, p.lo);
    EXPECT_LE(s, p.hi);
    EXPECT_GE(s, last);
    last = s;
  }
  // It gathers pace: the second tenth of a second turns more than the first.
  EXPECT_GT(Hold(ramp, 0, 1, 0.2f) - Hold(ramp, 0, 1, 0.1f), Hold(ramp, 0, 1, 0.1f));
  // Left to the left the same.
  EXPECT_FLOAT_EQ(Hold(ramp, 0, -1, 0.3f), -Hold(ramp, 0, 1, 0.3f));

  const Point out[] = {{0.05f, 0.6f, 0.8f}, {0.15f, 0.25f, 0.5f}, {0.35f, 0.f, 0.01f}, {1.f, 0.f, 0.f}};
  for (const Point& p : out) {
    SCOPED_TRACE(p.held);
    float s = Hold(ramp, 1, 0, p.held);
    EXPECT_GE(s, p.lo);
    EXPECT_LE(s, p.hi);
  }
  // Back to a smaller angle stops there.
  EXPECT_NEAR(Hold(ramp, 1, 0.4f, 1.f), 0.4f, 1e-5f);
}

TEST(SteeringRampTest, TheRatesAreTunableAndTheCurveDoesNotDependOnTheFrameRate) {
  SteeringRamp slow;
  slow.rampTime = 1.2f;
  const SteeringRamp normal;
  EXPECT_NEAR(Hold(slow, 0, 1, 0.6f), Hold(normal, 0, 1, 0.3f), 1e-4f) << "twice the time, half the pace";
  EXPECT_NEAR(Hold(normal, 0, 1, 0.3f, 1.f / 60), Hold(normal, 0, 1, 0.3f, 0.02f), 0.02f);
  EXPECT_NEAR(Hold(normal, 0, 1, 0.3f, 0.1f), Hold(normal, 0, 1, 0.3f, 0.01f), 1e-4f);
  SteeringRamp instant;
  instant.rampTime = instant.returnTime = 0;
  EXPECT_EQ(instant.Step(0, 1, 0.02f), 1.f);
  EXPECT_EQ(instant.Step(1, 0, 0.02f), 0.f);
}

TEST(SteeringRampTest, ACrossedKeyGoesBackThroughStraightAndOutTheOtherWay) {
  const SteeringRamp ramp;
  float s = Hold(ramp, 1, -1, 0.35f);
  EXPECT_LE(s, 0.f) << "back to straight in the return time";
  EXPECT_GT(s, -0.1f) << "and only just out the other way";
  EXPECT_FLOAT_EQ(Hold(ramp, 1, -1, 2.f), -1.f);
}

}  // namespace
}  // namespace bl::test
