// The autopilot, which proves every level playable, gets through the props that hold the car:
// it waits at a gate while the arm goes up and rides a lift to the deck of a car park.
#include "engine/animation/Animator.h"
#include "game/props/tests/PropsFixture.h"
#include "packages/vehicle/Autopilot.h"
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

}  // namespace
}  // namespace bl::test
