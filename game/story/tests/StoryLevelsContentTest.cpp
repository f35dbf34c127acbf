/*
 * Plays whole story levels of the shipped "Career" scene from load to clear. CareerWith reads the
 * scene file, edits it as JSON through Find and ComponentOf, and returns text that the fixture's
 * harness loads. Each StoryCase then runs in two stages: the level's cut-scene has to hand over
 * the controls on time, and after that an Autopilot follows the level's Route until GuiManager
 * reports the level cleared. The level, car and progress travel through statics and PlayerPrefs,
 * which the test sets before it loads the scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayerCues.h"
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

using Json = nlohmann::ordered_json;

// Follows a slash-separated path of object names down through "children". If siblings share a name
// the last one wins, and a missing name or a parent without children gives null. The pointer leads
// into the JSON array itself, so adding to that array can leave it dangling; look the object up
// again after an edit.
Json* Find(Json& objects, const std::string& path) {
  Json* list = &objects;
  size_t from = 0;
  while (true) {
    size_t slash = path.find('/', from);
    std::string name = path.substr(from, slash == std::string::npos ? std::string::npos : slash - from);
    Json* found = nullptr;
    for (Json& o : *list) {
      if (o.value("name", "") == name) found = &o;
    }
    if (!found || slash == std::string::npos) return found;
    if (!found->contains("children")) return nullptr;
    list = &(*found)["children"];
    from = slash + 1;
  }
}

// Returns the first component of the type, or appends one holding only its type. An object without
// "components" works too: the lookup inserts a null, the loop over it runs zero times, and
// push_back turns it into an array.
Json& ComponentOf(Json& object, const std::string& type) {
  for (Json& c : object["components"]) {
    if (c["type"] == type) return c;
  }
  object["components"].push_back({{"type", type}});
  return object["components"].back();
}

// The "Career" scene with a story kit dropped into one level, as its level file would: the
// kit under the level's group, the level's own instruction box off, the bay's story flag,
// and for the lesson a Button on each taught control.
std::string CareerWith(int level, const std::string& kit) {
  std::ifstream in(std::string(BAYLINE_CONTENT_DIR) + "/scenes/Career.json");
  std::stringstream ss;
  ss << in.rdbuf();
  Json scene = Json::parse(ss.str());
  Json& objects = scene["objects"];
  // Object names count from one and the array index from zero: level 4 is "Levels/Level 5" but
  // levelBehaviours[4].
  const std::string group = "Levels/Level " + std::to_string(level + 1);
  ComponentOf(*Find(objects, "GameManager"), "GameManager")["levelBehaviours"][level]["showInstructions"] = false;
  (*Find(objects, group))["children"].push_back({{"prefab", "story/" + kit}});
  if (level == 5 || level == 6 || level == 8) {
    ComponentOf(*Find(objects, group + "/Goal/Bay"), "ParkingScenario")
        ["isLevel" + std::to_string(level + 1) + "EndAnim"] = true;
  }
  if (kit == "TutorialLesson") {
    const char* taught[] = {"Left", "Right", "Brake", "Gear Button", "Accelerator"};
    // The first four controls pass 1 to 4 and the last passes -1, so Left sends 1, Gear Button 4
    // and Accelerator -1.
    for (int i = 0; i < 5; ++i) {
      ComponentOf(*Find(objects, std::string("HUD/Driving Controls/") + taught[i]), "Button")["onClick"].push_back(
          {{"target", group + "/Tutorial"}, {"op", "EnableNextButton"}, {"arg", i < 4 ? i + 1 : -1}});
    }
  }
  return scene.dump();
}

// The kit names the prefab under "story/" and also the test case, so it must be unique and hold
// only characters gtest accepts in a name.
struct StoryCase {
  int level;  // zero-based
  const char* kit;
  double controlsAfter;  // seconds until the player may drive
};

class StoryLevelsContentTest : public ::testing::TestWithParam<StoryCase> {
 protected:
  // The hand-over state, the steering flags and the console switch outlive a single case, so they
  // are put into a known state here; TearDown restores the last two for later tests.
  void SetUp() override {
    RegisterGameModules();
    ResetHandOverState();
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

// The autopilot plays the story level as the autoplay director starts it: once the controls
// are up. It keeps its hands off while a cut-scene plays, presses what the lesson points at,
// and the level is cleared, its story's ending included.
TEST_P(StoryLevelsContentTest, AutopilotGetsThroughTheStoryAndClearsTheLevel) {
  const StoryCase& c = GetParam();
  MenuManagerStatics::modeLoaded = "Career";
  MenuManagerStatics::currentLevelNum = c.level;
  MenuManagerStatics::currentCarNum = c.level % 12;
  // Progress starts at the level being played, so the check at the end can see that clearing it
  // moved the value up by exactly one.
  PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, c.level);
  ASSERT_TRUE(h.LoadSceneJson(CareerWith(c.level, c.kit), "Career")) << h.scenes().lastError();
  h.Frame();
  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  GameObject* level = gm->levelBehaviours.at(c.level).levelObj.get();
  GameObject* controls = gm->levelBehaviours.at(c.level).gameplay.get();
  // The latest hand-over in the table is at 15 s, so 20 s is enough for each case; the next check
  // then holds the moment to within 0.2 s.
  ASSERT_TRUE(h.RunUntil([&] { return controls->activeInHierarchy(); }, 20.0));
  EXPECT_NEAR(Time::time(), c.controlsAfter, 0.2);

  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->car = gm->cars.at(c.level % 12)->GetComponent<CarController>();
  pilot->routeFrom = level->FindChild("Route")->GetComponent<AutopilotRoute>();
  // Shorter than the 200 s the run below is given, which leaves time for the pilot's own status
  // and reason to appear in the failure message.
  pilot->timeout = 150.f;
  pilot->maxHeldSeconds = 20.f;
  GuiManager* gui = GuiManager::instance.get();
  ASSERT_TRUE(h.RunUntil([&] { return gui->levelCleared(); }, 200.0))
      << "autopilot " << static_cast<int>(pilot->status()) << " " << pilot->reason() << " at point "
      << pilot->currentPoint() + 1;
  EXPECT_EQ(PlayerPrefs::GetInt(keys::DrivingLevelsUnlocked), c.level + 1);
  if (c.level == 0) {
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Tut), 1) << "the lesson was taken to its end";
  }
  EXPECT_FALSE(PlayerCues::current().waiting());
}

INSTANTIATE_TEST_SUITE_P(
    StoryLevels, StoryLevelsContentTest,
    ::testing::Values(StoryCase{0, "TutorialLesson", 7}, StoryCase{4, "Level5Story", 8},
                      StoryCase{5, "Level6Story", 14}, StoryCase{6, "Level7Story", 15},
                      StoryCase{8, "Level9Story", 9.8}),
    [](const auto& info) { return std::string(info.param.kit); });

}  // namespace
}  // namespace bl::test
