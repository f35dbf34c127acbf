// The autopilot, which proves every level playable, gets through the props that hold the car:
// it waits at a gate while the arm goes up, rides a lift to the deck of a car park and
// waits at a barrier until its lamp says there is time to pass under the arm.
#include "engine/animation/Animator.h"
#include "game/props/tests/PropsFixture.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {

class PropsAutopilotTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  }
};

TEST_F(PropsAutopilotTest, WaitsAtAGateAndRidesALiftUpToTheDeck) {
  // Gate across the road at z = 0; the lift's platform from z = 27 to 33; the deck beyond it.
  const std::string scene = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"prefab": "cars/Car2", "id": "car", "position": [0, 0, -20]},
    {"prefab": "props/Gate", "position": [-1.9, 0, 0]},
    {"prefab": "props/Lift", "position": [0, 0, 30]},
    {"prefab": "props/CarParkFloor", "position": [0, 0, 33]}
  ]})";
  ASSERT_TRUE(h.LoadSceneJson(scene)) << h.scenes().lastError();
  h.Frame();
  auto* car = h.world().FindObjectOfType<CarController>();
  ASSERT_NE(car, nullptr);
  body = car->rigidbody();
  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  int holds = 0;
  pilot->onHeld = [&](Autopilot&) { ++holds; };
  // Nose up to the lift's end wall at the pace a learner would drive onto it.
  pilot->Drive(*car, {{.position = {0, 0, 10}},
                      {.position = {0, 0, 31.5f}, .speed = 5},
                      {.position = {0, 3, 45}}});

  ASSERT_TRUE(h.RunUntil([&] { return pilot->finished(); }, 90))
      << "at point " << pilot->currentPoint();
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  EXPECT_EQ(holds, 2);                             // at the gate and on the lift
  EXPECT_GT(car->transform().position().y, 2.8f);  // up on the deck
  EXPECT_GT(car->transform().position().z, 40.f);
  EXPECT_GT(h.engine().time().time, 12.0) << "two holds and 65 m of driving take a while";
}

TEST_F(PropsAutopilotTest, WaitsAtABarrierUntilItsLampTurnsGreenAndPassesWhileTheArmIsUp) {
  // The arm across x -1.7 to 1.7 at z = 0; up for the first 6 s of each 12 s, its lamp green
  // for the first 3.5. The car reaches it after the first green, so it has to wait.
  const std::string scene = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
    {"prefab": "cars/Car2", "id": "car", "position": [0, 0, -24]},
    {"name": "Level", "children": [{"prefab": "props/Barrier", "position": [-1.8, 0, 0]}, {"name": "Route", "components": [{"type": "AutopilotRoute", "points": [
      {"position": [0, 0, -18]}, {"position": [0, 0, 12]}, {"position": [0, 0, 20]}]}]}]}
  ]})";
  ASSERT_TRUE(h.LoadSceneJson(scene)) << h.scenes().lastError();
  h.Frame();
  auto* car = h.world().FindObjectOfType<CarController>();
  ASSERT_NE(car, nullptr);
  auto* route = h.world().FindObjectOfType<AutopilotRoute>();
  ASSERT_EQ(route->points.size(), 4u) << "the barrier's line adds its stop to the route";
  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->car = car;
  pilot->routeFrom = route;
  GameObject* green = h.Find("Level/Barrier/Lamp/Go");
  ASSERT_NE(green, nullptr);

  bool waited = false;
  double crossed = -1;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        waited = waited || (pilot->waiting() && !green->activeInHierarchy());
        if (crossed < 0 && car->transform().position().z > 0.f) crossed = h.engine().time().time;
        return pilot->finished();
      },
      60));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  EXPECT_TRUE(waited);
  // Under the arm while it is up, in the second opening.
  EXPECT_GT(crossed, 12.0);
  EXPECT_LT(std::fmod(crossed, 12.0), 6.0) << "crossed at " << crossed;
}

}  // namespace
}  // namespace bl::test
