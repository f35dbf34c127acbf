/*
 * Tests the easing curves, the loop arithmetic and the text reveal as plain functions, without an
 * engine or a scene. Scan samples a curve for its lowest and highest value, which the shape tests
 * compare with loose bounds. EvaluateTween and RevealText are checked against worked cases, where
 * a failure message names the row by its inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "packages/tween/Ease.h"
#include "packages/tween/TextReveal.h"
#include "packages/tween/TweenCore.h"

namespace bl {
namespace {

struct Extremes {
  // Starts inside out, so the first sample replaces both bounds.
  float lo = 1e9f, hi = -1e9f;
};
Extremes Scan(Ease e) {
  Extremes x;
  // Takes 1001 samples, both ends included.
  for (int i = 0; i <= 1000; ++i) {
    float v = EaseValue(e, i / 1000.f);
    x.lo = std::min(x.lo, v);
    x.hi = std::max(x.hi, v);
  }
  return x;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease e : kAllEases) {
    SCOPED_TRACE(EaseName(e));
    EXPECT_FLOAT_EQ(EaseValue(e, 0.f), 0.f);
    EXPECT_FLOAT_EQ(EaseValue(e, -0.5f), 0.f) << "clamped below";
    // A punch comes back to where it began, so it is the one curve that ends at 0.
    float end = e == Ease::Punch ? 0.f : 1.f;
    EXPECT_FLOAT_EQ(EaseValue(e, 1.f), end);
    EXPECT_FLOAT_EQ(EaseValue(e, 2.f), end) << "clamped above";
    // Every curve moves: none is stuck at one value.
    Extremes x = Scan(e);
    EXPECT_GT(x.hi - x.lo, 0.5f);
  }
}

TEST(Ease, ShapesThatOvershootOrComeBack) {
  EXPECT_LT(Scan(Ease::InBack).lo, -0.05f) << "back pulls away first";
  EXPECT_GT(Scan(Ease::OutBack).hi, 1.05f) << "back overshoots the end";
  Extremes io = Scan(Ease::InOutBack);
  EXPECT_LT(io.lo, -0.05f);
  EXPECT_GT(io.hi, 1.05f);
  EXPECT_GT(Scan(Ease::Spring).hi, 1.02f) << "a spring overshoots and settles";
  EXPECT_GT(Scan(Ease::OutElastic).hi, 1.05f);
  Extremes punch = Scan(Ease::Punch);
  EXPECT_NEAR(punch.hi, 1.f, 0.1f) << "a punch swings out by about its amount";
  EXPECT_LT(punch.lo, 0.f) << "and back past where it began";
  // Bounces never leave the range.
  for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
    Extremes b = Scan(e);
    // The small margin allows for float rounding at the ends of the range.
    EXPECT_GE(b.lo, -1e-5f);
    EXPECT_LE(b.hi, 1.f + 1e-5f);
  }
  EXPECT_FLOAT_EQ(EaseValue(Ease::Linear, 0.25f), 0.25f);
  EXPECT_LT(EaseValue(Ease::InQuad, 0.5f), 0.5f);
  EXPECT_GT(EaseValue(Ease::OutExpo, 0.5f), 0.9f);
}

TEST(TweenProgress, LoopModesOverThreeCycles) {
  TweenTiming tm;
  tm.duration = 1;
  // With a linear ease, the expected factors can be read straight off the time within the cycle.
  tm.ease = Ease::Linear;
  tm.loops = 3;
  struct Case {
    LoopMode mode;
    double at;
    float factor;
    bool finished;
  };
  // Yoyo at 1.25 is a quarter into cycle 1, an odd one that runs backwards: 1 - 0.25 = 0.75.
  // PingPong at 1.0 is the turning point, still at 1. Incremental at 1.5 adds the finished cycle:
  // 1 + 0.5. Once finished, the tween stays on cycle 2, which is even, so Yoyo rests at 1; with
  // two loops it would rest at 0.
  const Case cases[] = {
      {LoopMode::Restart, 0.25, 0.25f, false},  {LoopMode::Restart, 1.25, 0.25f, false},
      {LoopMode::Restart, 3.5, 1.f, true},      {LoopMode::Yoyo, 0.25, 0.25f, false},
      {LoopMode::Yoyo, 1.25, 0.75f, false},     {LoopMode::Yoyo, 2.5, 0.5f, false},
      {LoopMode::Yoyo, 9.0, 1.f, true},         {LoopMode::PingPong, 1.0, 1.f, false},
      {LoopMode::PingPong, 1.75, 0.25f, false}, {LoopMode::Incremental, 1.5, 1.5f, false},
      {LoopMode::Incremental, 3.0, 3.f, true},
  };
  for (const Case& c : cases) {
    tm.loopMode = c.mode;
    TweenProgress p = EvaluateTween(tm, c.at);
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.at);
    EXPECT_TRUE(p.begun);
    EXPECT_NEAR(p.factor, c.factor, 1e-3f);
    EXPECT_EQ(p.finished, c.finished);
  }
}

TEST(TweenProgress, DelayAndDegenerateDurations) {
  TweenTiming tm;
  tm.delay = 0.5f;
  tm.duration = 1;
  EXPECT_FALSE(EvaluateTween(tm, 0.4).begun);
  EXPECT_TRUE(EvaluateTween(tm, 0.5).begun);
  // After the delay one full second is left, so the cycle index reaches 1, equal to the loop
  // count, and the tween is over.
  EXPECT_TRUE(EvaluateTween(tm, 1.5).finished) << "a 1 s tween after 0.5 s of delay ends at 1.5 s";
  tm.duration = 0;
  tm.loops = -1;
  // At 0.6 the 0.5 s delay is already over. The zero duration is tested before the loop count, so
  // the factor is the eased value of 1.
  TweenProgress p = EvaluateTween(tm, 0.6);
  EXPECT_TRUE(p.finished) << "a zero-length endless loop ends instead of spinning";
  EXPECT_FLOAT_EQ(p.factor, 1.f);
}

TEST(TextReveal, TypesTheNewTextOverTheOld) {
  struct Case {
    const char* from;
    const char* to;
    float t;
    const char* shown;
  };
  // The expected texts count whole characters, rounded down. Half of six is three, so "Bee" covers
  // the first three old characters and "tang" remains. At 0.99 of seven characters, 6.93 becomes
  // 6, which leaves the last one untyped. At 1 the rest of a longer old text is gone.
  const Case cases[] = {
      {"", "Beetle", 0.f, ""},
      {"", "Beetle", 0.5f, "Bee"},
      {"", "Beetle", 1.f, "Beetle"},
      {"Mustang", "Beetle", 0.f, "Mustang"},
      {"Mustang", "Beetle", 0.5f, "Beetang"},
      {"Mustang", "Van", 1.f, "Van"},
      {"Van", "Pick-up", 0.99f, "Pick-u"},
      {"", "Citro\xC3\xABn", 0.5f, "Cit"},         // 7 characters, 8 bytes
      {"", "\xC3\xA9\xC3\xA9", 0.5f, "\xC3\xA9"},  // never half a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RevealText(c.from, c.to, c.t), c.shown) << c.from << " -> " << c.to << " at " << c.t;
  }
}

}  // namespace
}  // namespace bl
