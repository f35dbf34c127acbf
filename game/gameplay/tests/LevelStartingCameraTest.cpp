/*
 * Tests the camera flight that opens a level, and the fade drawn over it. Build() makes a rig with
 * known start points; the first frame then picks one from the raised mode flag, the stored level
 * number and the level being loaded. The camera waits a second, flies to the target, turns when it
 * is near, and two seconds after `done` hands over to the gameplay camera, the fade and the start
 * button. Flags, stored numbers and rig fields must therefore be set before the first h.Frame().
 * Expected positions are plain numbers that tell the set and the point apart.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/LevelStartingCamera.h"
#include "game/gameplay/StartEngineButton.h"
#include "game/gameplay/fadescript.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/levels/LevelInfo.h"
#include "game/testing/GameHarness.h"

namespace bl::test {
namespace {

// Build() points the members below at objects of the scene now open. Loading another scene leaves
// them stale until Build() runs again.
class IntroCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Level"));
  }

  // The intro rig: five sets of two start points each, a target 50 units ahead.
  LevelStartingCamera* Build(float speed = 2) {
    // Enabled at first, so a test can see the flight switch it off and the hand-over switch it on
    // again.
    gameplay = Child(nullptr, "Camera");
    gameplay->AddComponent<Camera>();
    fade = Child(nullptr, "Fade");
    // The fade starts disabled and the button inactive, because turning them on is part of the
    // hand-over.
    fade->AddComponent<fadescript>()->SetEnabled(false);
    button = Child(nullptr, "StartEngine", false);
    GameObject* target = Child(nullptr, "Target");
    target->transform().SetPosition({0, 3, 50});
    // Created inactive so that the component does not start before its fields are filled;
    // SetActive(true) at the end lets it run.
    GameObject* rig = Child(nullptr, "Intro", false);
    // No start point lies at (-1, -1, -1), so a camera found there was not moved.
    rig->transform().SetPosition({-1, -1, -1});
    rig->AddComponent<Camera>();
    cam = rig->AddComponent<LevelStartingCamera>();
    // The order gives each set its x: the second point of mode2StartingPos is set index 1, k = 1,
    // hence (200, 20, 0), and the first of oneTouchModeStartingPos is (400, 10, 0).
    std::vector<Ref<Transform>>* sets[] = {&cam->mode1StartingPos, &cam->mode2StartingPos, &cam->mode3StartingPos,
                  &cam->oneTouchModeStartingPos, &cam->drivingModeStartingPos};
    int s = 0;
    for (auto* points : sets) {
      for (int k = 0; k < 2; ++k) {
        GameObject* p = Child(nullptr, "Start" + std::to_string(s) + std::to_string(k));
        p->transform().SetPosition({100.f * (s + 1), 10.f * (k + 1), 0});
        points->push_back(&p->transform());
      }
      ++s;
    }
    cam->startEngineBtn = button;
    cam->fadeScript = fade;
    cam->gameplayCamera = gameplay;
    cam->target = &target->transform();
    cam->speed = speed;
    cam->rotationSpeed = 1;
    rig->SetActive(true);
    return cam;
  }

  GameHarness h;
  LevelStartingCamera* cam = nullptr;
  GameObject *gameplay = nullptr, *fade = nullptr, *button = nullptr;
};

// Flags are listed as mode 1, 2, 3, One Touch, driving. The second row raises two of them, and the
// earlier one wins. Level numbers count from 1, so 0 means no choice and 3 is past a set of two
// points; both leave the camera in place.
TEST_F(IntroCameraTest, StartsAtTheChosenLevelsPointOfTheFirstRaisedFlag) {
  struct Case {
    bool flags[5];
    const char* key;
    int value;
    glm::vec3 at;
  } cases[] = {
      {{false, false, false, false, false}, "BasicMode1Level", 1, {-1, -1, -1}},
      {{false, true, false, true, false}, "BasicMode2Level", 2, {200, 20, 0}},
      {{false, false, false, true, false}, "OneTouchModeLevel", 1, {400, 10, 0}},
      {{false, false, false, false, true}, "DrivingModeLevel", 3, {-1, -1, -1}},  // past the points
      {{true, false, false, false, false}, "BasicMode1Level", 0, {-1, -1, -1}},   // nothing chosen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Level"));
    using S = LevelSelectionNewStatics;
    S::basicMode1Status = c.flags[0];
    S::basicMode2Status = c.flags[1];
    S::basicMode3Status = c.flags[2];
    S::oneTouchModeStatus = c.flags[3];
    S::drivingModeStatus = c.flags[4];
    PlayerPrefs::SetInt(c.key, c.value);
    // In the row with two flags One Touch gets a valid number too. Only the order of the flags
    // then decides between (200, 20, 0) and (400, 20, 0).
    PlayerPrefs::SetInt(keys::OneTouchModeLevel, c.key == std::string("BasicMode2Level") ? 2 : 1);
    Build();
    h.Frame();
    // Exact comparison works because the camera does not move during its first second.
    EXPECT_EQ(cam->transform().position(), c.at);
    EXPECT_FALSE(gameplay->GetComponent<Camera>()->enabled()) << "one camera films the level";
  }
}

// "Next" and "Restart" reload with the flags of the grid choice: the flight is for the
// level being loaded, in whichever set it lies, not for the one chosen on the grid.
TEST_F(IntroCameraTest, AfterNextTheFlightStartsAtTheLevelBeingLoaded) {
  // The index counts from 0 through the whole mode, ten levels to a set. Index 11 is 11 - 10 = 1
  // within set 3, which is number 2 there.
  struct Case {
    const char* mode;
    int index;  // of the level being loaded
    glm::vec3 at;
  } cases[] = {
      {"Advanced", 1, {200, 20, 0}},   // set 2, number 2 (chosen: number 1)
      {"Advanced", 11, {300, 20, 0}},  // past the set's end: set 3, number 2
      {"Advanced", 0, {200, 10, 0}},   // the level chosen, as when it first loaded
      {"Advanced", 14, {-1, -1, -1}},  // set 3, number 5: the scene has no point for it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.index));
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Level"));
    ResetStatics();
    LevelSelectionNewStatics::basicMode2Status = true;
    // The stored choice stays at number 1 in every row, so a different start point can only come
    // from the loaded mode and index.
    PlayerPrefs::SetInt(keys::BasicMode2Level, 1);
    MenuManagerStatics::modeLoaded = c.mode;
    MenuManagerStatics::currentLevelNum = c.index;
    Build();
    h.Frame();
    EXPECT_EQ(cam->transform().position(), c.at);
  }
}

// Follows one flight through its stages in order: waiting, flying, turning, done, handed over.
// RunUntil stops at the first frame where a flag is seen, so the checks after it describe that
// moment.
TEST_F(IntroCameraTest, WaitsASecondFliesTurnsNearAndHandsOverTwoSecondsLater) {
  LevelSelectionNewStatics::basicMode1Status = true;
  PlayerPrefs::SetInt(keys::BasicMode1Level, 1);
  Build(1.5f);
  h.Frame();
  const glm::vec3 start = cam->transform().position();
  // Together with the frame before, 0.95 s stays just short of the one-second wait.
  h.RunFor(0.95);
  EXPECT_EQ(cam->transform().position(), start) << "still for the first second";
  ASSERT_TRUE(h.RunUntil([&] { return cam->rotateNow; }, 10));
  EXPECT_LT(glm::length(cam->transform().position() - glm::vec3(0, 3, 50)), LevelStartingCamera::kTurnDistance);
  EXPECT_FALSE(cam->done);
  ASSERT_TRUE(h.RunUntil([&] { return cam->done; }, 10));
  const double handOver = Time::time();
  // `done` only starts the two-second wait; the button appears at its end, together with the other
  // three changes checked below.
  EXPECT_FALSE(button->activeSelf());
  ASSERT_TRUE(h.RunUntil([&] { return button->activeSelf(); }, 3));
  EXPECT_NEAR(Time::time() - handOver, 2.0, 0.05);
  EXPECT_TRUE(gameplay->GetComponent<Camera>()->enabled());
  EXPECT_TRUE(fade->GetComponent<fadescript>()->enabled());
  EXPECT_FALSE(cam->gameObject()->activeSelf());
}

// At speed 1000 the camera arrives in the first frame it moves, at about 1 s. The two-second wait
// still follows, so the button comes no earlier than 3 s.
TEST_F(IntroCameraTest, AFlightOfOneFrameStillTakesThreeSecondsToHandOver) {
  LevelSelectionNewStatics::basicMode3Status = true;
  PlayerPrefs::SetInt(keys::BasicMode3Level, 2);
  Build(1000);
  h.Frame();
  ASSERT_TRUE(h.RunUntil([&] { return cam->done; }, 2));
  EXPECT_FALSE(cam->rotateNow) << "turning starts after the frame that began the hand-over";
  EXPECT_NEAR(Time::time(), 1.0, 0.05);
  ASSERT_TRUE(h.RunUntil([&] { return button->activeSelf(); }, 3));
  // The small allowance is for rounding in the sum of many frame times.
  EXPECT_GE(Time::time(), 3.0 - 1e-6);
}

// A mode scene's start points are its levels' own starts, above and behind them; a set or a
// number the scene does not hold leaves the camera where it is.
TEST_F(IntroCameraTest, StartPointsComeFromTheScenesLevelsWhenTheSetHasNone) {
  // Only set 3 has a first level here, index 10. Number 2 is index 10 + 2 - 1 = 11, the last of
  // twelve levels; number 3 would be index 12, which does not exist; set 2 has -1, meaning none.
  struct Case {
    int set, number;
    bool moved;
  } cases[] = {{3, 2, true}, {3, 3, false}, {2, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set << " " << c.number);
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Level"));
    GameObject* levels = Child(nullptr, "Levels");
    for (int i = 0; i < 12; ++i) {
      GameObject* level = Child(levels, "Level " + std::to_string(i + 1), false);
      GameObject* start = Child(level, "Start");
      start->transform().SetPosition({10.f * i, 0, 0});
      level->AddComponent<LevelInfo>()->start = &start->transform();
    }
    ResetStatics();
    LevelSelectionNewStatics::basicMode2Status = c.set == 2;
    LevelSelectionNewStatics::basicMode3Status = c.set == 3;
    PlayerPrefs::SetInt(c.set == 2 ? keys::BasicMode2Level : keys::BasicMode3Level, c.number);
    Build();
    // Empties the sets Build() filled, so the levels have to supply the point. The rig is already
    // active, but the choice is made in the next frame, so its fields can still change here.
    for (auto* points : {&cam->mode2StartingPos, &cam->mode3StartingPos}) points->clear();
    cam->levels = levels;
    cam->setFirstLevel = {-1, -1, 10, -1, -1};
    // Added to the level's start: (110, 0, 0) becomes (110, 10, -5).
    cam->startOffset = {0, 10, -5};
    h.Frame();
    // Set 3 starts at the scene's eleventh level: number 2 is level 12, at x = 110.
    EXPECT_EQ(cam->transform().position(), c.moved ? glm::vec3(110, 10, -5) : glm::vec3(-1, -1, -1));
  }
}

TEST_F(IntroCameraTest, LevelsNotChosenOnTheGridSkipTheFlightWhenTheSceneAsks) {
  GameObject* rig = Child(nullptr, "Intro", false);
  gameplay = Child(nullptr, "Camera");
  // Disabled beforehand, so that finding it enabled shows the skip turned it on.
  gameplay->AddComponent<Camera>()->SetEnabled(false);
  // No target, points, fade or button are set, so skipping the flight must work without them.
  auto* c = rig->AddComponent<LevelStartingCamera>();
  c->gameplayCamera = gameplay;
  c->onlyAfterGridChoice = true;
  rig->SetActive(true);
  h.Frame();
  EXPECT_TRUE(gameplay->GetComponent<Camera>()->enabled());
  EXPECT_FALSE(rig->activeSelf());
}

TEST_F(IntroCameraTest, TheCarIsHeldUntilTheEngineIsStarted) {
  LevelSelectionNewStatics::oneTouchModeStatus = true;
  PlayerPrefs::SetInt(keys::OneTouchModeLevel, 1);
  GameObject* car = Child(nullptr, "Car");
  // Neither the rig nor the button is given the car; the tag is the only mark it carries.
  car->SetTag("Player");
  car->AddComponent<BoxCollider>();
  auto* body = car->AddComponent<Rigidbody>();
  // Set after Build() but before the first frame, which is when the car is frozen.
  Build()->holdCarUntilStart = true;
  h.Frame();
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePosition);
  auto* start = button->AddComponent<StartEngineButton>();
  button->SetActive(true);
  start->StartEngine();
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
  EXPECT_FALSE(button->activeSelf());
}

TEST_F(IntroCameraTest, FadeMovesTowardsTransparentAndDrawsOverTheWholeScreen) {
  HeadlessRenderer::Install(h.engine());
  GameObject* go = Child(nullptr, "Fade");
  auto* f = go->AddComponent<fadescript>();
  f->myGUITexture = "fade";
  h.Frame();
  std::vector<OverlayItem> items = Overlay::Items();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].depth, -5000);
  EXPECT_EQ(items[0].texture, "fade");
  EXPECT_EQ(items[0].rect.x, 0.f);
  EXPECT_GT(items[0].rect.width, 0.f);
  // Alpha falls from 1 by 0.1 a second, so one frame of 1/60 s leaves about 0.99833.
  EXPECT_NEAR(f->alpha, 1 - 0.1f / 60, 1e-4f);
  h.RunFor(10);
  EXPECT_EQ(f->alpha, 0.f) << "ten seconds at 0.1 a second";
  // A further second must not take alpha below 0: it stops there exactly.
  h.RunFor(1);
  EXPECT_EQ(f->alpha, 0.f);
  EXPECT_EQ(Overlay::Items().size(), 1u) << "it stays in place, fully transparent";
}

}  // namespace
}  // namespace bl::test
