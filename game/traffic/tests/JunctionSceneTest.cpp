#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/testing/GameHarness.h"
#include "game/traffic/GiveWay.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/WaypointSystem.h"
#include "packages/vehicle/Autopilot.h"

namespace bl::test {
namespace {

// The junction of content/scenes/fixtures/traffic.json: the player's car meets a crossing
// with a light, then a give-way line, its panel and the main-road traffic that the panel's
// confirmation lets loose.
TEST(JunctionSceneTest, TheAutopilotWaitsForGreenGivesWayConfirmsAndDrivesOnAmongTheTraffic) {
  GameHarness h;
  ASSERT_TRUE(h.LoadSceneFile(h.engine().contentDir() + "/scenes/fixtures/traffic.json"))
      << h.scenes().lastError();
  auto* pilot = h.Find("Autopilot")->GetComponent<Autopilot>();
  // Finds skip inactive objects: what starts switched off is found from its parent.
  GameObject* confirm = h.Find("HUD")->FindChild("Give Way Panel/Confirm");
  ASSERT_TRUE(pilot && confirm);
  // A careful learner reads the reminder and taps OK.
  pilot->route[2].press = "Give Way Panel/Confirm";
  pilot->route[2].wait = 1.f;
  auto* giveWay = h.Find("Junction/Give Way Zone")->GetComponent<GiveWay>();
  GameObject* panel = h.Find("HUD")->FindChild("Give Way Panel");
  GameObject* traffic = h.Find("Junction")->FindChild("Main Road Traffic");
  auto* angry = h.Find("Junction/Angry Walker")->GetComponent<WaypointSystem>();

  GameObject* car = h.Find("Player Car");
  GameObject* green = h.Find("Junction/Crossing Light")->FindChild("Green");
  double heldFrom = -1, heldFor = 0, trafficAt = -1;
  bool angerSeen = false, trafficStopped = false, trafficPassed = false, waitedAtRed = false;
  float lastZ = car->transform().position().z;
  ASSERT_TRUE(h.RunUntil([&] {
    // The front of the car over the stop line before the crossing.
    const float z = car->transform().position().z;
    if (lastZ + 2.f < 13.6f && z + 2.f >= 13.6f) {
      EXPECT_TRUE(green->activeSelf()) << "crossed the stop line at " << Time::time() << " s";
    }
    lastZ = z;
    waitedAtRed = waitedAtRed || (pilot->waiting() && !green->activeSelf());
    if (panel->activeSelf()) {
      if (heldFrom < 0) heldFrom = Time::time();
      EXPECT_FALSE(traffic->activeSelf()) << "the main-road traffic waits for the confirmation";
      heldFor = Time::time() - heldFrom;
    }
    if (trafficAt < 0 && traffic->activeSelf()) trafficAt = Time::time();
    for (const char* car : {"Eastbound 1", "Eastbound 2"}) {
      GameObject* go = traffic->FindChild(car);
      if (go->activeSelf() && go->transform().position().x > 5.f) trafficPassed = true;
    }
    for (const char* car : {"Westbound 1", "Westbound 2"}) {
      if (h.Find("Junction")->FindChild(car)->GetComponent<TrafficCar>()->stopped()) {
        trafficStopped = true;
      }
    }
    angerSeen = angerSeen || angry->sizeUpCalled();
    return pilot->finished();
  }, 120)) << "the drive did not end";
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  ASSERT_NE(giveWay->heldBody(), nullptr) << "the car was held at the line";
  EXPECT_NEAR(heldFor, 1.0, 0.1);
  EXPECT_GE(trafficAt, heldFrom);
  EXPECT_TRUE(waitedAtRed);
  EXPECT_TRUE(angerSeen) << "the walker heading for its second point stopped for its scene";
  // The main-road traffic went by the junction; the cars that came up behind the learner on
  // its new road waited for it.
  EXPECT_TRUE(trafficPassed);
  auto* behind = h.Find("Junction/Westbound 1")->GetComponent<TrafficCar>();
  auto* behind2 = h.Find("Junction/Westbound 2")->GetComponent<TrafficCar>();
  EXPECT_TRUE(trafficStopped ||
              h.RunUntil([&] { return behind->stopped() || behind2->stopped(); }, 30));
  const glm::vec3 at = car->transform().position();
  h.RunFor(5);
  EXPECT_LT(glm::distance(car->transform().position(), at), 0.2f) << "nothing pushed the car on";
  EXPECT_EQ(giveWay->heldBody()->constraints(), RigidbodyConstraints::None);
}

}  // namespace
}  // namespace bl::test
