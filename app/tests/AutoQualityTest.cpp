#include "app/AutoQuality.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/InstanceLock.h"
#include "app/tests/GameProcess.h"

namespace bl::test {
namespace {

// Feeds `frames` drawn frames of `busyMs` each at a 60 fps budget; the level after.
int Feed(AutoQuality& q, int frames, double busyMs, double intervalMs = 16.7) {
  for (int i = 0; i < frames; ++i) q.Feed(busyMs, intervalMs, 1000.0 / 60.0);
  return q.level();
}

constexpr int kJudged = AutoQuality::kWarmUp + AutoQuality::kWindow;

TEST(AutoQualityTest, StepsDownWhenLateAndUpWhenThereIsRoomButNeverBackAndForth) {
  AutoQuality slow(1);
  EXPECT_EQ(Feed(slow, kJudged - 1, 30, 33), 1) << "a level is judged on a whole window after its warm-up";
  EXPECT_EQ(Feed(slow, 1, 30, 33), 0);
  EXPECT_EQ(Feed(slow, 10 * kJudged, 30, 33), 0) << "nothing below low";

  AutoQuality fast(1);
  EXPECT_EQ(Feed(fast, kJudged, 5), 2);
  EXPECT_EQ(Feed(fast, 10 * kJudged, 5), 2) << "nothing above high";

  // Fast at medium, too slow at high: back to medium, and high is never tried again even
  // when medium has room to spare.
  AutoQuality edge(1);
  EXPECT_EQ(Feed(edge, kJudged, 6), 2);
  EXPECT_EQ(Feed(edge, kJudged, 18, 20), 1);
  EXPECT_EQ(Feed(edge, 20 * kJudged, 6), 1);
  EXPECT_EQ(edge.changes(), 2);
  EXPECT_EQ(edge.ceiling(), 1);

  // In between (busy over half the budget, frames on time): it stays.
  AutoQuality steady(1);
  EXPECT_EQ(Feed(steady, 10 * kJudged, 11), 1);
  EXPECT_EQ(steady.changes(), 0);
}

TEST(InstanceLockTest, ASecondHolderOfAFolderIsRefusedUntilTheFirstLetsGo) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bl-lock-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    InstanceLock first;
    ASSERT_EQ(first.Acquire(dir.string()), InstanceLock::Outcome::Held);
    InstanceLock second;
    EXPECT_EQ(second.Acquire(dir.string()), InstanceLock::Outcome::Busy);
  }
  InstanceLock again;
  EXPECT_EQ(again.Acquire(dir.string()), InstanceLock::Outcome::Held) << "a lock dies with its holder";
  InstanceLock none;
  EXPECT_EQ(none.Acquire((dir / "missing").string()), InstanceLock::Outcome::Unavailable);
  std::filesystem::remove_all(dir);
}

// The whole program: a second game on the same data folder says why and exits 1.
TEST(InstanceLockTest, ASecondGameOnTheSameFolderIsRefusedWithAClearMessage) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("bl-second-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  InstanceLock running;  // stands for a game already playing
  ASSERT_EQ(running.Acquire(dir.string()), InstanceLock::Outcome::Held);
  Result r = RunGame("--data-dir " + Quote(dir.string()) + " --headless --frames 1", false, dir / "log.txt");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("Bayline is already running with the data folder"), std::string::npos) << r.output;
  Result v = RunGame("--version", false, dir / "v.txt");
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.output.rfind("bayline ", 0), 0u) << v.output;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace bl::test
