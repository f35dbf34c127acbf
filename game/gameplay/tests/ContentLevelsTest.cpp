/*
 * Plays fifty levels from start to goal with an autopilot, using the game's content directory.
 * AllLevels lists the mode, level and car of each case; the test puts them where the menu would
 * leave them, loads the mode's scene, finds the level, controls and car through GameManager, then
 * lets the pilot drive. Arrival alone is not enough: the GUI has to report the level cleared, and
 * the stored progress and coins have to have grown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GameModules.h"
#include "game/gameplay/GuiManager.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {

struct LevelCase {
  std::string mode;
  int level;  // zero-based
  int car;
};

// The car is the running count modulo 12. Career levels 1 to 10 get cars 0 to 9, Advanced goes on
// with 10, 11 and then 0, and One Touch starts at 30 % 12 = 6.
std::vector<LevelCase> AllLevels() {
  std::vector<LevelCase> out;
  auto add = [&](const char* mode, int n) {
    // Every garage car gets driven somewhere, so no model is left unproven.
    for (int i = 0; i < n; ++i) out.push_back({mode, i, static_cast<int>(out.size()) % 12});
  };
  add("Career", 10);
  add("Advanced", 20);
  add("One Touch", 20);
  return out;
}

// Test names cannot hold a space, hence OneTouch. The first One Touch level becomes
// OneTouch_1_car6.
std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) {
  std::string m = info.param.mode == "One Touch" ? "OneTouch" : info.param.mode;
  return m + "_" + std::to_string(info.param.level + 1) + "_car" + std::to_string(info.param.car);
}

std::string_view ProgressKey(const std::string& mode) {
  if (mode == "Career") return keys::DrivingLevelsUnlocked;
  if (mode == "Advanced") return keys::AdvancedLevelsUnlocked;
  return keys::OneTouchLevelsUnlocked;
}

class ContentLevelsTest : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    RegisterGameModules();
    ResetHandOverState();
    // These flags are static and outlive a test, so they are cleared both before and after each
    // case.
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    Log::SetConsoleEnabled(false);
    h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
  }
  Harness h;
};

// Opens the level as the menu would, lets the autopilot drive it from its start point
// along the route it carries, and expects the goal to end it as a player's arrival does.
TEST_P(ContentLevelsTest, AutopilotReachesTheGoalAndTheLevelIsCleared) {
  const LevelCase& c = GetParam();
  MenuManagerStatics::modeLoaded = c.mode;
  MenuManagerStatics::currentLevelNum = c.level;
  MenuManagerStatics::currentCarNum = c.car;
  // Progress starts at this level's zero-based index, so clearing the level has to move it up by
  // one.
  PlayerPrefs::SetInt(ProgressKey(c.mode), c.level);
  PlayerPrefs::SetInt(keys::coins, 500);
  ASSERT_TRUE(h.LoadScene(c.mode)) << h.scenes().lastError();

  // The first frame lets the manager switch on the chosen level, which the checks below rely on.
  h.Frame();
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  GameObject* level = nullptr;
  GameObject* controls = nullptr;
  if (c.mode == "Career") {
    level = gm->levelBehaviours.at(c.level).levelObj.get();
    controls = gm->levelBehaviours.at(c.level).gameplay.get();
  } else {
    // at() throws on a list that is too short, which GoogleTest reports as a failure of this case.
    auto& rec = c.mode == "Advanced" ? gm->advancedModeBehaviours.at(c.level) : gm->otModeBehaviours.at(c.level);
    level = rec.level.get();
    controls = rec.gameplayControls.get();
  }
  ASSERT_TRUE(level && controls);
  EXPECT_EQ(level->name(), "Level " + std::to_string(c.level + 1));
  ASSERT_TRUE(level->activeInHierarchy());
  GameObject* routeObj = level->FindChild("Route");
  ASSERT_NE(routeObj, nullptr);
  GameObject* carObj = gm->cars.at(c.car).get();
  ASSERT_TRUE(carObj && carObj->activeInHierarchy());
  auto* car = carObj->GetComponent<CarController>();
  ASSERT_NE(car, nullptr);

  // Drive once the controls are on screen, as a player would.
  ASSERT_TRUE(h.RunUntil([&] { return controls->activeInHierarchy(); }, 10.0));

  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->car = car;
  pilot->routeFrom = routeObj->GetComponent<AutopilotRoute>();
  // Below the 200 of the wait further down, so the pilot gives up first and can state its reason.
  pilot->timeout = 150.f;
  pilot->maxHeldSeconds = 20.f;
  GuiManager* gui = GuiManager::instance.get();
  ASSERT_NE(gui, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return pilot->finished(); }, 200.0))
      << "still driving at point " << pilot->currentPoint() + 1;
  ASSERT_EQ(pilot->status(), Autopilot::Status::Arrived)
      << pilot->reason() << " at point " << pilot->currentPoint() + 1 << ", car at "
      << car->transform().position().x << ", " << car->transform().position().z;
  ASSERT_TRUE(h.RunUntil([&] { return gui->levelCleared(); }, 6.0));

  EXPECT_EQ(PlayerPrefs::GetInt(ProgressKey(c.mode)), c.level + 1);
  // A level pays 100 times its one-based number: level 3 (index 2) ends at 500 + 300 = 800.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 500 + 100 * (c.level + 1));
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ContentLevelsTest, ::testing::ValuesIn(AllLevels()), CaseName);

}  // namespace
}  // namespace bl::test
