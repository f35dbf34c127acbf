#include <gtest/gtest.h>

#include "app/LevelCheck.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayerCues.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/common/StoryEnding.h"
#include "game/testing/GameHarness.h"

namespace bl::test {
namespace {

// The ending's camera films its subject (the character in the ending set): on screen, in
// front of the camera, and seen from it and from above without another body in the way.
void ExpectSubjectInView(const StoryEnding& ending) {
  GameObject* set = ending.endingScene();
  ASSERT_NE(set, nullptr);
  ASSERT_TRUE(set->activeInHierarchy()) << "the ending no longer plays";
  Camera* cam = nullptr;
  for (Camera* c : set->GetComponentsInChildren<Camera>(false)) {
    if (c->isActiveAndEnabled()) cam = c;
  }
  ASSERT_NE(cam, nullptr) << "the ending has no camera on";
  auto* who = set->GetComponentInChildren<Animator>(true);
  ASSERT_NE(who, nullptr) << "the ending has no one in it";
  for (float height : {0.4f, 0.9f}) {
    const glm::vec3 at = who->transform().position() + glm::vec3(0, height, 0);
    const glm::vec3 screen = cam->WorldToScreenPoint(at, {1280, 720});
    EXPECT_GT(screen.z, 0) << "behind the camera";
    EXPECT_GT(screen.x, 1280 * 0.1f);
    EXPECT_LT(screen.x, 1280 * 0.9f);
    EXPECT_GT(screen.y, 720 * 0.15f);  // clear of the letterbox
    EXPECT_LT(screen.y, 720 * 0.85f);
    const glm::vec3 from = cam->transform().position();
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(from, at - from, hit, glm::length(at - from)))
        << "the camera sees " << (hit.gameObject ? hit.gameObject->path() : "") << " first";
    const glm::vec3 above = at + glm::vec3(0, 2.5f, 0);
    EXPECT_FALSE(Physics::Raycast(above, glm::vec3(0, -1, 0), hit, 2.5f))
        << "standing inside " << (hit.gameObject ? hit.gameObject->path() : "");
  }
}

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
    // The panel has just opened over the ending, which still films the story's subject.
    if (auto* ending = h.world().FindObjectOfType<StoryEnding>()) ExpectSubjectInView(*ending);
    if (c.level == 0) {
      EXPECT_EQ(PlayerPrefs::GetInt(keys::Tut), 1) << "the lesson was taken to its end";
    }
  }
}

// A story puts its words into its instruction box where no words stood: the box's body,
// never over its heading or any other label of the level.
TEST(StoryLevelsTest, EveryStoryWritesItsWordsIntoTheBoxBody) {
  for (int level : {4, 5, 6, 8}) {
    SCOPED_TRACE(level + 1);
    GameHarness h;
    const Mode* career = ModeCatalogue::Get().Find("Career");
    ASSERT_NE(career, nullptr);
    MenuManagerStatics::modeLoaded = career->name;
    MenuManagerStatics::currentLevelNum = level;
    PlayerPrefs::SetInt(career->progressKey, level);
    ASSERT_TRUE(h.LoadScene(career->name)) << h.scenes().lastError();
    GameObject* levels = h.Find("Levels");
    ASSERT_NE(levels, nullptr);
    GameObject* group = levels->FindChild("Level " + std::to_string(level + 1));
    ASSERT_NE(group, nullptr);
    GameObject* story = nullptr;
    for (GameObject* c : group->children()) {
      if (c->name().ends_with(" Story")) story = c;
    }
    ASSERT_NE(story, nullptr) << "the level tells no story";
    std::vector<std::pair<Text*, std::string>> labels;
    for (Text* t : story->GetComponentsInChildren<Text>(true)) labels.emplace_back(t, t->text());
    Text* written = nullptr;
    ASSERT_TRUE(h.RunUntil(
        [&] {
          for (auto& [t, was] : labels) {
            if (t->text() != was && t->isActiveAndEnabled()) written = t;
          }
          return written != nullptr;
        },
        16))
        << "no story words were shown";
    for (auto& [t, was] : labels) {
      if (t == written) {
        EXPECT_TRUE(was.empty()) << t->gameObject()->path() << " said \"" << was << "\" and now \"" << t->text()
                                 << "\"";
      }
    }
    EXPECT_FALSE(written->text().empty());
  }
}

}  // namespace
}  // namespace bl::test
