/*
 * Plays chosen levels to a clear with the autopilot, then reads the scene left in the harness:
 * which objects are switched on, where the ferry deck stands, what the direction arrow points at.
 * Drive has to come first in a test, because it also sets the level prefix under which In and
 * Active look up their paths. The harness belongs to the fixture and outlives the run, so the end
 * state is still there to inspect. A failed ASSERT in Drive leaves only Drive, and the checks
 * after it still run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/LevelCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/gameplay/GameManager.h"
#include "game/guidance/DirArrow.h"
#include "game/testing/GameHarness.h"
#include "game/traffic/HaltCar.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {

// The road rules placed in the shipped levels, driven by the autopilot to the goal: each
// did its work on the way (a route the autopilot clears without touching them proves
// nothing about them).
class TrafficLevelsTest : public ::testing::Test {
 protected:

  // number counts from 1, as the level objects' names do, while DriveLevel counts from 0: 6 gives
  // the prefix "Level 6/" and index 5.
  void Drive(const char* mode, int number) {
    const Mode* m = ModeCatalogue::Get().Find(mode);
    ASSERT_NE(m, nullptr);
    level_ = "Level " + std::to_string(number) + "/";
    LevelRun run = DriveLevel(h, *m, number - 1, 0);
    ASSERT_TRUE(run.cleared) << run.problem;
  }
  GameObject* In(const std::string& path) {
    // Inactive objects too: the ones a script has switched off.
    GameObject* levels = h.Find("Levels");
    GameObject* go = levels ? levels->FindChild(level_ + path) : nullptr;
    EXPECT_NE(go, nullptr) << level_ + path;
    return go;
  }
  // Reads the object's own switch, not its parents'. A missing object gives false, but In has
  // already failed the test by then, so EXPECT_FALSE cannot hide a mistyped path.
  bool Active(const std::string& path) {
    GameObject* go = In(path);
    return go && go->activeSelf();
  }

  // Every checkpoint of `route` passed (each hides itself), the marker shown and the
  // direction arrow turned to it.
  void ExpectRouteDriven(const std::string& route, int checkpoints) {
    for (int i = 1; i <= checkpoints; ++i) {
      EXPECT_FALSE(Active(route + "/Checkpoint " + std::to_string(i))) << "checkpoint " << i;
    }
    GameObject* marker = In(route + "/Destination Marker");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeSelf());
    ASSERT_TRUE(DirArrow::instance);
    // The arrow must target this very marker object, not merely something at the same place.
    EXPECT_EQ(DirArrow::instance->_target.get(), marker);
  }

  GameHarness h;
  std::string level_;
};

TEST_F(TrafficLevelsTest, Career6CrossingIsWaitedOutAndTheChaseCameraComesBack) {
  Drive("Career", 6);
  EXPECT_FALSE(Active("Pedestrian Crossing/Crossing Zone")) << "the car drove out of it";
  EXPECT_FALSE(Active("Pedestrian Crossing/Pedestrian")) << "across and gone";
  EXPECT_TRUE(Active("Pedestrian Crossing/Release"));
  EXPECT_FALSE(Active("Pedestrian Crossing/Crossing Camera"));
}

TEST_F(TrafficLevelsTest, Career8CheckpointsFillTheLessonBar) {
  Drive("Career", 8);
  ExpectRouteDriven("Lesson Route", 4);
  // Behaviours are indexed from 0, so level 8 is entry 7.
  const LevelBehaviourObjects& lesson = GameManager::instance->levelBehaviours[7];
  ASSERT_TRUE(lesson.fillableBar);
  EXPECT_NEAR(lesson.fillableBar->fillAmount(), 1.f, 1e-4f);
}

TEST_F(TrafficLevelsTest, OneTouch5CheckpointsAreDrivenInOrder) {
  Drive("One Touch", 5);
  ExpectRouteDriven("Checkpoint Route", 5);
}

TEST_F(TrafficLevelsTest, RoutePointsShowOneAnother) {
  struct Case {
    const char* mode;
    int level;
    const char* route;
  } cases[] = {{"Advanced", 3, "Reversing Line"}, {"One Touch", 6, "Route Points"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Both cases share the fixture's one harness; Drive resets level_, so the paths below follow
    // the level just driven.
    Drive(c.mode, c.level);
    for (int i = 1; i <= 3; ++i)
      EXPECT_TRUE(Active(std::string(c.route) + "/Point " + std::to_string(i))) << i;
  }
}

TEST_F(TrafficLevelsTest, Advanced4FerryCarriesTheCarAndTheJunctionShowsTheWayOn) {
  Drive("Advanced", 4);
  GameObject* zone = In("Ferry/Deck/Halt Zone");
  ASSERT_NE(zone, nullptr);
  // The zone still records the body it held after the car has left the deck, which makes it a
  // trace of the hold.
  EXPECT_NE(zone->GetComponent<HaltCar>()->heldBody(), nullptr) << "the car was held";
  EXPECT_FALSE(zone->GetComponent<Collider>()->enabled()) << "it fired once";
  EXPECT_NEAR(In("Ferry/Deck")->transform().localPosition().z, 18.f, 1e-3f) << "the ferry crossed";
  GameObject* car = Engine::Current().world().FindWithTag("Player");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->parent(), nullptr) << "let go of the deck";
  EXPECT_TRUE(Active("Signal Zone/Checker A"));
  EXPECT_TRUE(Active("Signal Zone/Checker B"));
}

TEST_F(TrafficLevelsTest, OneTouch4JunctionShowsTheNextTurn) {
  Drive("One Touch", 4);
  EXPECT_TRUE(Active("Signal Zone/Checker A"));
  EXPECT_TRUE(Active("Signal Zone/Checker B"));
}

}  // namespace
}  // namespace bl::test
