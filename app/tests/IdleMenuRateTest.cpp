#include <gtest/gtest.h>

#include "app/IdleMenuRate.h"

namespace bl {
namespace {

using namespace std::chrono_literals;

TEST(IdleMenuRate, TheMenuRestsAfterTenQuietSecondsAndWakesAtTheFirstInput) {
  const auto t0 = IdleMenuRate::Clock::now();
  IdleMenuRate rate(t0);
  bool changed = false;
  EXPECT_EQ(rate.Cap(t0 + 9s, true, 60, changed), 60);
  EXPECT_FALSE(changed);
  EXPECT_EQ(rate.Cap(t0 + 10s, true, 60, changed), 30);
  EXPECT_TRUE(changed);
  EXPECT_EQ(rate.Cap(t0 + 30s, true, 60, changed), 30);
  EXPECT_FALSE(changed) << "told once";
  rate.Input(t0 + 31s);
  EXPECT_EQ(rate.Cap(t0 + 31s, true, 60, changed), 60);
  EXPECT_TRUE(changed);
  // A level never rests, and a player's cap under 30 stays as it is.
  EXPECT_EQ(rate.Cap(t0 + 60s, false, 60, changed), 60);
  EXPECT_EQ(rate.Cap(t0 + 60s, true, 24, changed), 24);
}

}  // namespace
}  // namespace bl
