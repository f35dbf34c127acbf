#include <gtest/gtest.h>

#include <vector>

#include "app/MemoryTrim.h"

namespace bl {
namespace {

// Trimming walks the whole heap: once per scene, a while after it loads, never every frame.
TEST(MemoryTrim, TrimsOnceASceneHasSettledAndAgainOnlyAfterTheNextLoad) {
  MemoryTrim trim;
  std::vector<int64_t> trimmedAt;
  for (int64_t frame = 1; frame <= 400; ++frame) {
    int scene = frame < 100 ? 1 : frame < 130 ? 2 : 3;  // the second scene is left quickly
    if (trim.AfterFrame(scene)) trimmedAt.push_back(frame);
  }
  const int64_t n = MemoryTrim::kFramesAfterLoad;
  EXPECT_EQ(trimmedAt, (std::vector<int64_t>{n, 130 + n - 1}));
}

}  // namespace
}  // namespace bl
