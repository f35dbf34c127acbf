/*
 * Checks in one table how the core count and the text of LP_NUM_THREADS decide the renderer's
 * thread count.
 */
#include <gtest/gtest.h>

#include "app/RendererThreads.h"

namespace bl {
namespace {

TEST(RendererThreads, TwoUnlessThePlayerSaysOtherwise) {
  struct Case {
    unsigned cores;
    const char* env;
    int count;
    bool player;
  };
  // Without a usable setting the count is the cores capped at 2 and at least 1: 15 gives 2, 0
  // gives 1. Text that is not wholly a non-negative number counts as unset.
  const Case cases[] = {
      {1, nullptr, 1, false},  {2, nullptr, 2, false}, {4, nullptr, 2, false}, {15, nullptr, 2, false},
      {0, nullptr, 1, false},  // the machine does not say
      {15, "8", 8, true},      {15, "0", 0, true},     // 0: Mesa draws on the calling thread
      {15, "", 2, false},      {15, "many", 2, false}, {15, "-3", 2, false}, {15, "4x", 2, false},
  };
  for (const Case& c : cases) {
    RendererThreads t = RendererThreads::Choose(c.cores, c.env);
    EXPECT_EQ(t.count, c.count) << c.cores << " cores, LP_NUM_THREADS=" << (c.env ? c.env : "(unset)");
    EXPECT_EQ(t.chosenByPlayer, c.player) << c.cores << " cores, LP_NUM_THREADS=" << (c.env ? c.env : "(unset)");
  }
}

}  // namespace
}  // namespace bl
