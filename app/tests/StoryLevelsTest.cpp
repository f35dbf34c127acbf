#include <gtest/gtest.h>

#include "app/LevelCheck.h"
#include "engine/core/PlayerCues.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/testing/GameHarness.h"

namespace bl::test {
namespace {

// The shipped "Career" levels that tell a story or teach the lesson, played by the
// autopilot as the autoplay director plays them: it watches the cut-scenes to their end,
// takes the lesson by pressing what its pointers show, and clears the level.
TEST(StoryLevelsTest, AutopilotGetsThroughTheLessonAndEveryStory) {
  struct Case {
    int level;            // zero-based
    double atLeast;       // seconds to the level-cleared panel that the story alone takes
  };
  const Case cases[] = {
      {0, 9 + 4 * 4},    // the lesson's opening, then a press every 4 s at the soonest
      {4, 8},            // level 5's cut-scene
      {5, 14 + 5 + 2},   // level 6's opening, then its ending and the boy's joy
      {6, 15 + 5},
      {8, 9.8 + 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level + 1);
    GameHarness h;
    const Mode* career = ModeCatalogue::Get().Find("Career");
    ASSERT_NE(career, nullptr);
    LevelRun run = DriveLevel(h, *career, c.level, c.level % 12);
    EXPECT_TRUE(run.cleared) << run.problem;
    EXPECT_GE(run.seconds, c.atLeast);
    EXPECT_FALSE(PlayerCues::current().waiting());
    if (c.level == 0) {
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Tut), 1) << "the lesson was taken to its end";
    }
  }
}

}  // namespace
}  // namespace bl::test
