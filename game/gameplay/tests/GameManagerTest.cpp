/*
 * Checks what the game manager sets up in a mode scene and how it answers the driving controls,
 * timers and keys. A typical test has the fixture build a scene, changes gm's fields and then runs
 * a frame: that first frame does the set-up, so a field such as testingLevelNum has to be set
 * before it. RunFor then moves the clock, with checks just before and just after a delay ends.
 * Settings go through PlayerPrefs, and level launches are read back from the recorded analytics
 * events.
 */
#include <optional>

#include "engine/store/PlayerPrefs.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/tests/ModeSceneFixture.h"
#include "packages/vehicle/ControlButton.h"

namespace bl::test {
namespace {

using GameManagerTest = ModeSceneTest;

// Career wins in either place. Failing that, a testing name of Advanced beats the menu's One
// Touch, and with no name at all the manager falls back on One Touch.
TEST_F(GameManagerTest, SetUpFollowsTheModeAndTheTestingName) {
  struct Case {
    std::optional<std::string> modeLoaded;
    std::string testingModeName;
    std::string expected;
  } cases[] = {
      {"Career", "", "Career"},
      {"Advanced", "", "Advanced"},
      {"One Touch", "", "One Touch"},
      {"Advanced", "Career", "Career"},  // "Career" in either place wins
      {"One Touch", "Advanced", "Advanced"},
      {std::nullopt, "", "One Touch"},  // opened without the menu
      {"", "", "One Touch"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.modeLoaded.value_or("(absent)") + " / " + c.testingModeName);
    OpenScene("Fixture");
    // The statics and the event list are wiped before this case's own choice goes in, so nothing
    // from the last case is left and the order of these lines matters.
    ResetStatics();
    analytics.Clear();
    MenuManagerStatics::modeLoaded = c.modeLoaded;
    MenuManagerStatics::currentLevelNum = 2;
    MenuManagerStatics::currentCarNum = 1;
    BuildGameManager();
    gm->testingModeName = c.testingModeName;
    h.Frame();
    GameObject* level = c.expected == "Career"     ? gm->levelBehaviours[2].levelObj.get()
                        : c.expected == "Advanced" ? gm->advancedModeBehaviours[2].level.get()
                                                   : gm->otModeBehaviours[2].level.get();
    EXPECT_TRUE(level->activeSelf());
    for (int i = 0; i < 10; ++i) {
      if (gm->levelBehaviours[i].levelObj != level) {
        EXPECT_FALSE(gm->levelBehaviours[i].levelObj->activeSelf());
      }
    }
    EXPECT_EQ(gm->advancedModeBehaviours[2].parkingEnv->activeSelf(), c.expected == "Advanced");
    EXPECT_EQ(gm->otModeBehaviours[2].parkingEnv->activeSelf(), c.expected == "One Touch");
    EXPECT_FALSE(Car(0)->activeSelf());
    EXPECT_TRUE(Car(1)->activeSelf());
    EXPECT_EQ(gm->chaseCamera->playerCar.get(), Car(1));
    // The event calls Career Driving and counts levels from one, so index 2 is reported as 3.
    // Comparing the whole list also proves that the launch is sent only once.
    const std::string prefix = c.expected == "Career" ? "Driving" : c.expected;
    EXPECT_EQ(analytics.events(),
              std::vector<std::string>{prefix + " Mode Level Launched Num:  3"});
  }
}

TEST_F(GameManagerTest, CarStandsOnTheLevelStartPoint) {
  BuildModeScene("Career", 3, 2);
  h.Frame();
  const Transform& start = *gm->levelBehaviours[3].positionRef;
  EXPECT_NEAR(glm::distance(Car(2)->transform().position(), start.position()), 0, 0.05);
  // A quaternion and its negative are the same rotation, so only the size of the dot product
  // counts. A tolerance of 0.001 allows a turn of about five degrees.
  EXPECT_NEAR(glm::abs(glm::dot(Car(2)->transform().rotation(), start.rotation())), 1, 1e-3);
}

TEST_F(GameManagerTest, InstructionSequenceTimings) {
  LogRecorder log;
  BuildModeScene("Career", 0);
  h.Frame();
  const auto& l = gm->levelBehaviours[0];
  EXPECT_TRUE(log.Contains("steering false"));
  EXPECT_FALSE(gm->steering->enabled());
  struct Step {
    double at;
    bool box, controls, bar, steering;
  } steps[] = {{0.95, false, false, false, false},
               {1.05, true, false, false, false},
               {5.95, true, false, false, false},
               {6.05, false, true, true, true}};
  for (auto& s : steps) {
    // at is a time on the game clock, so only the remainder is run: from 0.95 to 1.05 that is 0.1
    // s. The pairs bracket the box opening at one second and giving way to the controls at six.
    h.RunFor(s.at - Time::time());
    SCOPED_TRACE(s.at);
    EXPECT_EQ(l.instructionBox->activeSelf(), s.box);
    EXPECT_EQ(l.gameplay->activeSelf(), s.controls);
    EXPECT_EQ(l.bar->activeSelf(), s.bar);
    EXPECT_EQ(gm->steering->enabled(), s.steering);
  }
  EXPECT_EQ(l.instructionsText->text(), "Lesson 1");
  EXPECT_EQ(l.barIconImage->sprite, Sprite("lesson_icon"));
  EXPECT_TRUE(log.Contains("steering true"));
}

TEST_F(GameManagerTest, LevelWithoutInstructionsLeavesTheWheelAlone) {
  LogRecorder log;
  BuildModeScene("Career", 1);
  gm->levelBehaviours[1].showInstructions = false;
  gm->levelBehaviours[1].showHealthBar = true;
  h.Frame();
  // 480 frames, eight seconds at 60 a second, outlast the six-second sequence of a level with
  // instructions. Checking each frame catches even a brief flicker.
  for (int i = 0; i < 8 * 60; ++i) {
    h.Frame();
    ASSERT_TRUE(gm->steering->enabled());
    ASSERT_FALSE(gm->levelBehaviours[1].instructionBox->activeSelf());
  }
  EXPECT_FALSE(gm->levelBehaviours[1].bar->activeSelf());
  EXPECT_FALSE(log.Contains("steering false"));
}

TEST_F(GameManagerTest, ChainedCarsStayOnlyForLevelFiveAndTesting) {
  struct Case {
    int level;
    bool testing;
    bool chainOn;
    size_t events;
  } cases[] = {{4, false, true, 1}, {3, false, false, 1}, {0, true, true, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.level);
    analytics.Clear();
    BuildModeScene("Career", c.level);
    gm->isTesting = c.testing;
    gm->testingLevelNum = c.level;
    gm->testingModeName = "Career";
    h.Frame();
    EXPECT_EQ(chain->activeSelf(), c.chainOn);
    EXPECT_EQ(analytics.events().size(), c.events);
  }
}

// The menu's choice is level 0 and car 0, so the test shows that isTesting puts the testing
// numbers in their place.
TEST_F(GameManagerTest, TestingSettingsPickLevelAndCar) {
  BuildModeScene("Career", 0, 0);
  gm->isTesting = true;
  gm->testingLevelNum = 6;
  gm->testingCarNum = 2;
  gm->testingModeName = "Career";
  h.Frame();
  EXPECT_TRUE(gm->levelBehaviours[6].levelObj->activeSelf());
  EXPECT_FALSE(gm->levelBehaviours[0].levelObj->activeSelf());
  EXPECT_TRUE(Car(2)->activeSelf());
  EXPECT_FALSE(Car(0)->activeSelf());
}

TEST_F(GameManagerTest, ControlsComeInOneSecondAfterStartOutsideCareer) {
  for (const char* mode : {"Advanced", "One Touch"}) {
    SCOPED_TRACE(mode);
    BuildModeScene(mode, 5);
    h.Frame();
    auto& controls = std::string(mode) == "Advanced"
                         ? gm->advancedModeBehaviours[5].gameplayControls
                         : gm->otModeBehaviours[5].gameplayControls;
    EXPECT_FALSE(gm->steering->enabled());
    h.RunFor(0.9);
    EXPECT_FALSE(controls->activeSelf());
    h.RunFor(0.15);
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(gm->steering->enabled());
  }
}

TEST_F(GameManagerTest, OneTouchHintPictureOncePerInstallation) {
  BuildModeScene("One Touch", 0);
  h.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::ShownTut), 1);
  // Checks at 1.9, 2.1, 5.9 and 6.1 seconds place the picture between two and six seconds. The key
  // is already stored in the first frame, before the picture shows.
  h.RunFor(1.9);
  EXPECT_FALSE(gm->ot_Tut_Image->activeSelf());
  h.RunFor(0.2);
  EXPECT_TRUE(gm->ot_Tut_Image->activeSelf());
  h.RunFor(3.8);
  EXPECT_TRUE(gm->ot_Tut_Image->activeSelf());
  h.RunFor(0.2);
  EXPECT_FALSE(gm->ot_Tut_Image->activeSelf());

  BuildModeScene("One Touch", 1);  // the next level: never again
  h.RunFor(8);
  EXPECT_FALSE(gm->ot_Tut_Image->activeSelf());
}

TEST_F(GameManagerTest, TestingNeverShowsTheHintPicture) {
  BuildModeScene("One Touch", 0);
  gm->isTesting = true;
  // Four seconds is in the middle of the time the picture would be up.
  h.RunFor(4);
  EXPECT_FALSE(gm->ot_Tut_Image->activeSelf());
  EXPECT_FALSE(h.store().HasKey("ShownTut"));
  EXPECT_TRUE(analytics.events().empty());
}

TEST_F(GameManagerTest, MusicFollowsTheStoredSetting) {
  struct Case {
    int stored;
    bool muted;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // A new store for each case, so that -1, which writes nothing, tests a key that is absent.
    h.engine().SetStore(std::make_unique<MemoryStore>());
    if (c.stored >= 0) PlayerPrefs::SetInt(keys::Music, c.stored);
    BuildModeScene("Advanced", 0);
    // Starts from the opposite of the wanted state, so a manager that left mute alone would fail.
    gm->musicSource->mute = !c.muted;
    h.Frame();
    EXPECT_EQ(gm->musicSource->mute, c.muted);
  }
}

TEST_F(GameManagerTest, GearButtonFlipsTheSelector) {
  BuildModeScene("Advanced", 0);
  h.Frame();
  auto* selector = GameObject::Create("Selector")->AddComponent<Scrollbar>();
  struct Case {
    float before, after;
    const char* sprite;
  } cases[] = {{0.3f, 1, "gear_reverse"},
               {0.5f, 0, "gear_forward"},
               {0.f, 1, "gear_reverse"},
               {1.f, 0, "gear_forward"}};
  // Tracks which picture should be up: gears[0] at first, then the other one after each press.
  bool forwardShown = true;
  for (auto& c : cases) {
    SCOPED_TRACE(c.before);
    selector->SetValue(c.before);
    gm->ChangeGear(selector);
    forwardShown = !forwardShown;
    EXPECT_EQ(selector->value(), c.after);
    EXPECT_EQ(gm->gearBtn->sprite, Sprite(c.sprite));
    EXPECT_EQ(gm->gears[0]->activeSelf(), forwardShown);
    EXPECT_EQ(gm->gears[1]->activeSelf(), !forwardShown);
  }
  gm->isTutorial = true;  // the tutorial holds the gear
  selector->SetValue(0);
  gm->ChangeGear(selector);
  EXPECT_EQ(selector->value(), 0);
  EXPECT_EQ(gm->gears[0]->activeSelf(), forwardShown);
}

TEST_F(GameManagerTest, ReleasingTheThrottleStopsTheCarDead) {
  BuildModeScene("Advanced", 0, 1);
  h.RunFor(0.5);
  auto* gas = GameObject::Create("Gas")->AddComponent<ControlButton>();
  gm->SteerRace(gas);
  EXPECT_TRUE(gas->pressing);
  Car(1)->GetComponent<Rigidbody>()->SetVelocity({0, 0, 20});
  h.Frame();
  // The velocity has to be gone as the call returns, since no frame runs before the check.
  gm->SteerBrake(gas);
  EXPECT_FALSE(gas->pressing);
  EXPECT_NEAR(glm::length(Car(1)->GetComponent<Rigidbody>()->velocity()), 0, 1e-4);
}

TEST_F(GameManagerTest, CheckpointFillStopsAtFullAndReplaysTheBarTween) {
  BuildModeScene("Career", 2);
  h.Frame();
  auto& l = gm->levelBehaviours[2];
  l.bar->SetActive(true);
  auto* tween = l.bar->GetComponent<TweenAnimation>();
  gm->FillTheBar2();
  EXPECT_FLOAT_EQ(l.fillableBar->fillAmount(), 0.25f);
  EXPECT_TRUE(tween->isPlaying());
  // A full bar shows two rules at once: the step of 0.25 must not take it past 1, yet the tween
  // has to play again. The second's run lets the first play end, or isPlaying would prove nothing.
  l.fillableBar->SetFillAmount(1);
  h.RunFor(1);
  ASSERT_FALSE(tween->isPlaying());
  gm->FillTheBar2();
  EXPECT_FLOAT_EQ(l.fillableBar->fillAmount(), 1.f);
  EXPECT_TRUE(tween->isPlaying());
}

TEST_F(GameManagerTest, SpaceKeyAnimatesTheTestingLevelsBarOverTwoSeconds) {
  BuildModeScene("Career", 0);
  // The key fills the bar of the testing level, here index 3, though level 0 is played. Halfway
  // through the two seconds it holds half of the 0.25 step.
  gm->testingLevelNum = 3;
  h.Frame();
  auto& fill = gm->levelBehaviours[3].fillableBar;
  h.engine().input().Push({InputEvent::Type::KeyDown, Key::Space});
  h.Frame();
  h.engine().input().Push({InputEvent::Type::KeyUp, Key::Space});
  h.RunFor(1);
  EXPECT_NEAR(fill->fillAmount(), 0.125f, 0.01f);
  h.RunFor(1.1);
  EXPECT_FLOAT_EQ(fill->fillAmount(), 0.25f);

  BuildModeScene("Advanced", 0);  // a level set without lesson bars
  gm->levelBehaviours.clear();
  h.Frame();
  h.engine().input().Push({InputEvent::Type::KeyDown, Key::Space});
  h.Frame();  // nothing to fill, nothing breaks
}

TEST_F(GameManagerTest, ChangeLevelWrapsAndReloadsTheScene) {
  // A scene outside the build list cannot be reloaded, so the manager stays to be looked at.
  OpenScene("Fixture");
  BuildGameManager();
  gm->testingLevelNum = 9;
  h.Frame();
  gm->ChangeLevel();
  EXPECT_EQ(gm->testingLevelNum, 0);
  gm->ChangeLevel();
  EXPECT_EQ(gm->testingLevelNum, 1);

  BuildModeScene("Career", 0);
  h.Frame();
  // Ref turns empty when its object is destroyed, which is how the test sees that the old manager
  // went.
  Ref<GameManager> old = gm;
  gm->ChangeLevel();  // outside a frame the load happens at once
  EXPECT_FALSE(old);
  EXPECT_NE(h.Find("Career scene"), nullptr) << "the scene was loaded again from its file";
}

TEST_F(GameManagerTest, InstanceIsTheLiveManager) {
  BuildModeScene("Career", 0);
  h.Frame();
  EXPECT_EQ(GameManager::instance.get(), gm);
  ASSERT_TRUE(h.LoadScene("Menu"));
  EXPECT_FALSE(GameManager::instance);
  BuildModeScene("Career", 0);
  // No frame has run since the build, so the manager is the instance even before its set-up.
  EXPECT_EQ(GameManager::instance.get(), gm);
}

}  // namespace
}  // namespace bl::test
