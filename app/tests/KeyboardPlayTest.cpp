/*
 * Drives whole scenes through the harness using pushed key events, then reads game state and
 * on-screen text back. The fixture owns the harness and the player's car. A test opens a level
 * first, because that step finds the car, and then alternates key events with frames, since input
 * takes effect only as frames run. One test goes from the first lesson to a cleared level; the
 * other checks who receives the arrow keys while the game is paused and after it resumes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/input/Input.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/common/HandOverState.h"
#include "game/common/HudTexts.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/ParkingHint.h"
#include "game/gameplay/Tutorial.h"
#include "game/modules/GameModules.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {

// The shipped game played by keys alone, as a desktop player plays it.
class KeyboardPlayTest : public ::testing::Test {
 protected:
  // Steering mode and hand-over state are static and outlive a test, so they are reset here as
  // well as in TearDown. The new in-memory store keeps saved progress from one test out of the
  // next.
  void SetUp() override {
    RegisterGameModules();
    Log::SetConsoleEnabled(false);
    h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
    ResetHandOverState();
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    h.engine().SetStore(std::make_unique<MemoryStore>());
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    ResetHandOverState();
  }

  // The index counts from zero, so 1 opens the level titled "Lesson 2". The statics are set before
  // the load because they carry the choice of level into the scene.
  void OpenCareer(int index) {
    MenuManagerStatics::modeLoaded = "Career";
    MenuManagerStatics::currentLevelNum = index;
    MenuManagerStatics::currentCarNum = 0;
    ASSERT_TRUE(h.LoadScene("Career")) << h.scenes().lastError();
    h.Frame();
    ASSERT_TRUE(GameManager::instance);
    car = GameManager::instance->cars.at(0)->GetComponent<CarController>();
    ASSERT_NE(car, nullptr);
  }
  void Key(Key k, bool down) {
    h.engine().input().Push({down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, k});
  }
  // Press and release go in separate frames, so the game sees the key held for one frame. The
  // parameter is written "enum Key" because the member function Key hides the type's name in this
  // class.
  void Tap(enum Key k) {
    Key(k, true);
    h.Frame();
    Key(k, false);
    h.Frame();
  }

  Harness h;
  CarController* car = nullptr;
};

TEST_F(KeyboardPlayTest, TheFirstLessonIsTakenAndItsLevelClearedByKeysAlone) {
  OpenCareer(0);
  auto tutorials = h.world().FindObjectsOfType<Tutorial>();
  ASSERT_EQ(tutorials.size(), 1u);
  Tutorial* tut = tutorials[0];
  ASSERT_TRUE(tut->stepText);

  // Each step waits for its own key; the others do nothing to the lesson.
  const enum Key steps[] = {Key::Left, Key::Right, Key::Down, Key::G, Key::Up};
  for (int n = 0; n < 5; ++n) {
    SCOPED_TRACE(n);
    // A step counts as ready only when it is shown and not pending, so a key is not sent during
    // the change from the step before.
    ASSERT_TRUE(h.RunUntil([&] { return tut->shownStep() == n && !tut->stepPending(); }, 20.0));
    if (n == 0) {
      EXPECT_NE(tut->stepText->text().find("tap the button"), std::string::npos) << "before any key: both";
      Tap(Key::Up);  // not this step's key
      EXPECT_FALSE(tut->stepPending());
      EXPECT_FALSE(car->isReverse()) << "the lesson starts in drive";
      EXPECT_EQ(tut->stepText->text(), "Steer left: press Left") << "keys were used: the key is named";
    }
    Tap(steps[n]);
    // Tap runs two frames, by which time the step may be pending or already replaced by the next;
    // either proves the key was taken.
    EXPECT_TRUE(tut->stepPending() || tut->shownStep() != n) << "its key took the step";
  }
  ASSERT_TRUE(h.RunUntil([&] { return PlayerPrefs::GetInt(keys::Tut) == 1; }, 10.0)) << "the lesson closed";
  EXPECT_FALSE(car->isReverse());

  // Then drive up through the gate by the arrow keys alone, stopping short in the bay first:
  // the HUD says what is missing.
  GuiManager* gui = GuiManager::instance.get();
  ASSERT_NE(gui, nullptr);
  auto bays = h.world().FindObjectsOfType<ParkingHint>();
  ASSERT_EQ(bays.size(), 1u);
  ParkingHint* bay = bays[0];
  bool gas = false, brake = false;
  // Sends an event only when the wanted state changes, so a key held over many frames is pressed
  // once.
  auto hold = [&](enum Key k, bool& held, bool want) {
    if (held != want) Key(k, want);
    held = want;
  };
  // Gas up to 1.3 short of the target, coast, then brake from 0.1 short until speed falls to 0.2.
  // For 23.2 that means gas below 21.9 and brake from 23.1. It ends early once the level is
  // cleared, and the time limit counts simulated seconds.
  auto driveTo = [&](float stopAt, double seconds) {
    for (double t = 0; t < seconds && !gui->levelCleared(); t += Harness::kFrame) {
      const float z = car->transform().position().z;
      const float v = car->speed();
      hold(Key::Up, gas, z < stopAt - 1.3f && v < 8.f);
      hold(Key::Down, brake, z >= stopAt - 0.1f && v > 0.2f);
      h.Frame();
    }
    hold(Key::Up, gas, false);
    hold(Key::Down, brake, false);
  };
  driveTo(23.2f, 30.0);
  EXPECT_FALSE(gui->levelCleared());
  // The releases queued at the end of driveTo are handled here, and the car settles before the
  // hint is read.
  h.RunFor(1.0);
  EXPECT_EQ(bay->shownHint(), "Pull forward to the far line");
  ASSERT_TRUE(bay->hintText);
  EXPECT_TRUE(bay->hintText->gameObject()->parent()->activeSelf()) << "the hint is on screen";
  driveTo(25.2f, 30.0);
  EXPECT_TRUE(gui->levelCleared()) << "car at z " << car->transform().position().z;
  EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevelsUnlocked), 1);
  h.Frame();
  EXPECT_EQ(bay->shownHint(), "") << "cleared: nothing is missing";
  EXPECT_FALSE(bay->hintText->gameObject()->parent()->activeSelf());
  ASSERT_TRUE(gui->parkingScoreText);
  EXPECT_EQ(gui->parkingScoreText->text().rfind("Angle ", 0), 0u) << gui->parkingScoreText->text();

  // The rules, most pressing first.
  struct Case {
    ParkingHint::Fit fit;
    const char* hint;
  };
  // Rows leave later faults standing to prove the order: 3 of 4 wheels with angle 20 and speed 10
  // reports only the wheels.
  const Case cases[] = {
      {{.inside = false, .wheelsIn = 0, .wheels = 4}, ""},
      {{.inside = true, .wheelsIn = 3, .wheels = 4, .angle = 20, .speed = 10}, "All four wheels in"},
      {{.inside = true, .wheelsIn = 4, .wheels = 4, .angle = 12, .speed = 10}, "Straighten up"},
      {{.inside = true, .wheelsIn = 4, .wheels = 4, .angle = 2, .speed = 10}, "Stop fully"},
      {{.inside = true, .wheelsIn = 4, .wheels = 4, .angle = 2, .speed = 0, .facingIn = false}, "Back up to the far line"},
  };
  for (const Case& c : cases) EXPECT_EQ(bay->Hint(c.fit), c.hint);
}

TEST_F(KeyboardPlayTest, EscapePausesAndTheArrowsWorkThePausePanelNotTheCar) {
  // Set before the level loads, this is the value the lesson itself leaves when it closes.
  PlayerPrefs::SetInt(keys::Tut, 1);
  OpenCareer(1);
  GuiManager* gui = GuiManager::instance.get();
  ASSERT_NE(gui, nullptr);
  GameObject* controls = GameManager::instance->levelBehaviours.at(1).gameplay.get();
  ASSERT_TRUE(h.RunUntil([&] { return controls->activeInHierarchy(); }, 30.0));
  Tap(Key::Escape);
  EXPECT_TRUE(gui->isPaused());
  h.RunFor(1.0);  // the panel pops in
  Key(Key::Up, true);
  h.RunFor(1.0);
  Key(Key::Up, false);
  EXPECT_LT(std::abs(car->speed()), 1.f) << "Up moved the focus, not the car";
  auto& nav = EventSystem::current().navigator();
  ASSERT_NE(nav.focused(), nullptr) << "the first key focuses the panel's first button";
  // Steps down until "Resume" has focus, at most six times, so the test does not depend on the
  // button's exact place in the panel.
  for (int i = 0; i < 6 && nav.focused()->gameObject()->name() != "Resume"; ++i) Tap(Key::Down);
  ASSERT_EQ(nav.focused()->gameObject()->name(), "Resume");
  Tap(Key::Enter);
  EXPECT_FALSE(gui->isPaused());
  // Driving again: the keys are the car's.
  Key(Key::Up, true);
  h.RunFor(1.0);
  Key(Key::Up, false);
  // The same one-second press that left the speed under 1 while paused must now take it past 2.
  EXPECT_GT(car->speed(), 2.f);
  EXPECT_EQ(gui->titleText->text(), "Driving school \u00b7 Lesson 2");
  EXPECT_EQ(gui->speedText->text(), HudTexts::Speed(car->speed()));
  Tap(Key::Escape);
  EXPECT_TRUE(gui->isPaused());
  Tap(Key::Escape);
  EXPECT_FALSE(gui->isPaused()) << "Escape again resumes";
}

}  // namespace
}  // namespace bl::test
