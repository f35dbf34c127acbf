/*
 * Puts tagged bodies into trigger zones and checks what each zone does to the car, the panels, the
 * cameras and the objects around it. A held car shows as frozen position axes on its Rigidbody,
 * which the tests read through Hold. Where a zone waits for a confirmation, the test calls its
 * Cross method. The player's car starts outside a zone and the scene runs briefly before it is
 * moved in, so that its arrival counts as an entry.
 */
#include <set>

#include "engine/animation/Animation.h"
#include "engine/ui/Text.h"
#include "game/traffic/CarDisabler.h"
#include "game/traffic/CrossingRelease.h"
#include "game/traffic/GiveWay.h"
#include "game/traffic/HaltCar.h"
#include "game/traffic/OncomingTraffic.h"
#include "game/traffic/pedestrianShow.h"
#include "game/traffic/tests/TrafficFixture.h"
#include "packages/path/PathFollower.h"
#include "packages/path/SmoothPath.h"

namespace bl::test {
namespace {

using RC = RigidbodyConstraints;

class ZonesTest : public TrafficTest {
 protected:
  // A message panel as the levels build it: a frame, its text deeper down, a button.
  GameObject* Panel() {
    // Inactive from the start, so an active panel means that something opened it.
    GameObject* panel = Make("Panel", {}, nullptr, false);
    GameObject* frame = Make("Frame", {}, panel);
    Make("Message", {}, frame)->AddComponent<Text>();
    Make("Confirm", {}, panel);
    return panel;
  }
  static std::string PanelText(GameObject* panel) {
    // `true` includes inactive objects, so the text can be read with the panel open or closed. The
    // search goes down through the frame to the message.
    return panel->GetComponentInChildren<Text>(true)->text();
  }
  static RC Hold(GameObject* car) { return car->GetComponent<Rigidbody>()->constraints(); }
};

TEST_F(ZonesTest, GiveWayHoldsThePlayerUntilConfirmedAndStaysArmed) {
  GameObject* zone = Zone("GiveWay", {0, 0, 0});
  auto* gw = zone->AddComponent<GiveWay>();
  gw->InstructionPanel = Panel();
  gw->Spawner = Make("MainRoadTraffic", {0, 0, 80}, nullptr, false);
  GameObject* traffic = Body("Traffic", "passingcar", {0, 0, 40});
  GameObject* walker = Body("Walker", "Untagged", {0, 0, 45}, {0.5f, 1.8f, 0.5f});
  GameObject* car = Body("Car", "Player", {0, 0, -40});
  h.RunFor(0.1);

  traffic->transform().SetPosition({0, 0, 0});
  walker->transform().SetPosition({1, 0, 0});
  h.RunFor(0.2);
  EXPECT_FALSE(gw->InstructionPanel->activeSelf()) << "only the player's car is stopped";
  EXPECT_EQ(Hold(traffic), RC::None);

  // The second pass shows that one confirmation does not use the zone up.
  for (int entry = 0; entry < 2; ++entry) {
    car->transform().SetPosition({0, 0, 0});
    h.RunFor(0.1);
    ASSERT_TRUE(gw->InstructionPanel->activeSelf());
    EXPECT_EQ(PanelText(gw->InstructionPanel.get()), GiveWay::kMessage);
    EXPECT_EQ(Hold(car), RC::FreezePosition);
    // Without the hold, 5 m/s for 1 s would carry the car 5 m; the check allows 1 cm.
    car->GetComponent<Rigidbody>()->SetVelocity({0, 0, 5});
    h.RunFor(1);
    EXPECT_NEAR(car->transform().position().z, 0.f, 0.01f) << "held in place";
    EXPECT_TRUE(h.Invoke("GiveWay", "Cross"));
    EXPECT_FALSE(gw->InstructionPanel->activeSelf());
    EXPECT_TRUE(gw->Spawner->activeSelf());
    EXPECT_EQ(Hold(car), RC::None);
    car->transform().SetPosition({0, 0, -40});
    h.RunFor(0.1);
    // Makes sure the panel is closed, so the next pass succeeds only if the new entry opens it.
    gw->InstructionPanel->SetActive(false);
  }
}

TEST_F(ZonesTest, GiveWayConfirmedBeforeAnyCarOnlyStartsTheTraffic) {
  auto* gw = Zone("GiveWay", {0, 0, 0})->AddComponent<GiveWay>();
  gw->InstructionPanel = Panel();
  // Opened by hand so that closing it can be seen. No car has entered, so Cross has to work
  // without a held body.
  gw->InstructionPanel->SetActive(true);
  gw->Spawner = Make("MainRoadTraffic", {0, 0, 80}, nullptr, false);
  h.Frame();
  gw->Cross();
  EXPECT_FALSE(gw->InstructionPanel->activeSelf());
  EXPECT_TRUE(gw->Spawner->activeSelf());
  EXPECT_EQ(gw->heldBody(), nullptr);
}

TEST_F(ZonesTest, OncomingTrafficSendsItsCarToPassTheLineWhenThePlayerGetsThere) {
  auto* lane = Make("Lane")->AddComponent<SmoothPath>();
  // The lane is 80 m long and passes the line at x = 0, 6 m in front of it.
  lane->SetPoints({{.position = {-40, 0, 6}}, {.position = {40, 0, 6}}});
  GameObject* oncoming = Make("Oncoming", {-40, 0, 6}, nullptr, false);
  auto* follower = oncoming->AddComponent<PathFollower>();
  follower->path = lane;
  follower->speed = 8.f;
  auto* sender = Zone("Line", {0, 0, 0})->AddComponent<OncomingTraffic>();
  sender->car = oncoming;
  // 2 s at 8 m/s is 16 m, so the car should set out from x = -16.
  sender->lead = 2.f;
  Body("Traffic", "passingcar", {0, 0, 0});  // only the player's car sends it
  GameObject* car = Body("Car", "Player", {0, 0, -40});
  h.RunFor(0.2);
  EXPECT_FALSE(oncoming->activeSelf());

  car->transform().SetPosition({0, 0, 0});
  h.RunFor(0.1);
  ASSERT_TRUE(oncoming->activeSelf());
  // The car may have driven for up to 0.1 s by now, which is 0.8 m, hence the wide margin.
  EXPECT_NEAR(oncoming->transform().position().x, -16.f, 1.5f) << "2 s of road before the line";
  h.RunFor(1.9);
  EXPECT_NEAR(oncoming->transform().position().x, 0.f, 1.f) << "passing in front of the line";

  // Back at the line while that car is still on its way: it is left to it.
  car->transform().SetPosition({0, 0, -40});
  h.RunFor(0.1);
  car->transform().SetPosition({0, 0, 0});
  h.RunFor(0.1);
  // Sent again, the car would be back near x = -16. Left alone, it has driven another 0.2 s and is
  // about 1.6 m past the line.
  EXPECT_EQ(sender->sent(), 1);
  EXPECT_GT(oncoming->transform().position().x, 1.f);
}

TEST_F(ZonesTest, PedestrianZoneWarnsCutsToTheCrossingAndEndsWhenLeft) {
  GameObject* zone = Zone("Crossing", {0, 0, 0});
  auto* ps = zone->AddComponent<pedestrianShow>();
  ps->InstructionPanel = Panel();
  // One camera is on and the other objects are off, so each check after Cross sees a real switch.
  ps->gameplayCamera = Make("ChaseCamera");
  ps->camera = Make("CrossingCamera", {}, nullptr, false);
  ps->Pedestrian = Make("Pedestrian", {}, nullptr, false);
  ps->Cube1 = Make("Cube1", {}, nullptr, false);
  ps->Cube2 = Make("Cube2", {}, nullptr, false);
  GameObject* car = Body("Car", "Player", {0, 0, -40});
  h.RunFor(0.1);
  car->transform().SetPosition({0, 0, 0});
  h.RunFor(0.1);
  ASSERT_TRUE(ps->InstructionPanel->activeSelf());
  EXPECT_EQ(PanelText(ps->InstructionPanel.get()), pedestrianShow::kMessage);
  EXPECT_EQ(Hold(car), RC::FreezePosition);

  EXPECT_TRUE(h.Invoke("Crossing", "Cross"));
  EXPECT_FALSE(ps->InstructionPanel->activeSelf());
  EXPECT_FALSE(ps->gameplayCamera->activeSelf());
  for (auto* on : {&ps->camera, &ps->Pedestrian, &ps->Cube1, &ps->Cube2}) {
    EXPECT_TRUE((*on)->activeSelf()) << (*on)->name();
  }
  EXPECT_EQ(Hold(car), RC::FreezePosition) << "the zone itself never lets the car go";

  // The test lifts the hold itself, a job that CrossingRelease does in the next test. Leaving the
  // zone is then what turns it off.
  car->GetComponent<Rigidbody>()->SetConstraints(RC::None);
  car->transform().SetPosition({0, 0, 40});
  h.RunFor(0.1);
  EXPECT_FALSE(zone->activeSelf());
}

TEST_F(ZonesTest, CrossingReleaseWaitsForThePedestrianThenRestoresTheChaseCamera) {
  GameObject* car = Body("Car", "Player", {0, 0, 0});
  car->GetComponent<Rigidbody>()->SetConstraints(RC::FreezePosition);
  GameObject* chase = Make("ChaseCamera", {}, nullptr, false);
  GameObject* crossing = Make("CrossingCamera");
  GameObject* walker = Make("Pedestrian");
  GameObject* cube = Make("Cube1", {}, nullptr, false);
  // Added while the cube is inactive, so the references are filled in before the component is
  // first enabled.
  auto* release = cube->AddComponent<CrossingRelease>();
  release->gameplayCamera = chase;
  release->camera = crossing;
  release->Pedestrian = walker;
  cube->SetActive(true);
  h.RunFor(3);
  EXPECT_EQ(Hold(car), RC::FreezePosition) << "held while the pedestrian is on the road";
  EXPECT_TRUE(crossing->activeSelf());
  walker->SetActive(false);
  h.RunFor(0.1);
  // The component was given no car, so it has to find the held one by itself.
  EXPECT_EQ(Hold(car), RC::None);
  EXPECT_TRUE(chase->activeSelf());
  EXPECT_FALSE(crossing->activeSelf());
}

// Build makes the lift and DriveOn brings the car onto it; the clip length decides how long the
// hold lasts.
class HaltZoneTest : public ZonesTest {
 protected:
  // A lift deck that rises 3 m over the clip, the zone on it.
  void Build(bool isChild, float clipLength) {
    GameObject* deck = Make("Lift", {0, 0, 0});
    liftAnim = deck->AddComponent<Animation>();
    liftAnim->playAutomatically = false;
    liftAnim->clips = {MoveClip("lift_up", clipLength, {0, 0, 0}, {0, 3, 0})};
    // A child of the deck, so it rises along with it. At the bottom it covers heights from 0 to 2
    // m, with the car's centre at 1 m.
    GameObject* zone = Zone("HaltZone", {0, 1, 0}, {4, 2, 6}, deck);
    halt = zone->AddComponent<HaltCar>();
    halt->isChild = isChild;
    halt->clip = liftAnim->clips[0];
    car = Body("Car", "Player", {0, 1, -30});
  }
  GameObject* DriveOn() {
    h.RunFor(0.1);
    car->transform().SetPosition({0, 1, 0});
    h.Frame();
    // Waits for the hold itself and not for a fixed time, so the caller can take the current time
    // as the moment of entry.
    h.RunUntil([&] { return halt->heldBody() != nullptr; }, 1);
    return car;
  }
  Animation* liftAnim = nullptr;
  HaltCar* halt = nullptr;
  GameObject* car = nullptr;
};

TEST_F(HaltZoneTest, ReleasesOneSecondPlusTheClipPlusHalfASecondAfterEntry) {
  for (bool isChild : {false, true}) {
    SCOPED_TRACE(isChild);
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})"));
    Build(isChild, 4);
    DriveOn();
    const double entered = Time::time();
    EXPECT_EQ(Hold(car), RC::FreezePositionX | RC::FreezePositionZ);
    EXPECT_FALSE(halt->gameObject()->GetComponent<BoxCollider>()->enabled()) << "fires once";
    EXPECT_EQ(car->parent() != nullptr, isChild);
    // On a timeout TimeUntil gives -1, which puts `released` before `entered` and fails the next
    // check.
    double released = entered + TimeUntil([&] { return Hold(car) == RC::None; }, 10);
    // 1 + 4 + 0.5 s, the same whether or not the car is carried.
    EXPECT_NEAR(released - entered, 5.5, 2.0 / 60);
    EXPECT_EQ(car->parent(), nullptr) << "back at the top level";
  }
}

TEST_F(HaltZoneTest, HeldCarKeepsItsPlaceOnTheGroundButMayMoveUpAndDown) {
  Build(false, 2);
  DriveOn();
  auto* rb = car->GetComponent<Rigidbody>();
  rb->SetVelocity({2, 1, 2});
  // Still within the hold, which lasts 1 + 2 + 0.5 = 3.5 s. A free car would be at about (3, 2.5,
  // 3) by now; only the height may get there.
  h.RunFor(1.5);
  glm::vec3 p = car->transform().position();
  EXPECT_NEAR(p.x, 0.f, 0.02f);
  EXPECT_NEAR(p.z, 0.f, 0.02f);
  EXPECT_GT(p.y, 1.5f) << "the height is free";
  EXPECT_EQ(car->parent(), nullptr);
}

TEST_F(HaltZoneTest, CarriedCarRidesThePlatformAndIsLetGoAtTheTop) {
  Build(true, 2);
  DriveOn();
  EXPECT_EQ(car->parent(), liftAnim->gameObject());
  h.RunUntil([&] { return Hold(car) == RC::None; }, 6);
  EXPECT_NEAR(car->transform().position().y, 4.f, 0.1f) << "rode the 3 m up with the deck";
  EXPECT_EQ(car->parent(), nullptr);
  // Further entries do nothing.
  car->transform().SetPosition({0, 4, -30});
  h.RunFor(0.2);
  car->transform().SetPosition({0, 4, 0});
  h.RunFor(0.5);
  EXPECT_EQ(Hold(car), RC::None);
}

TEST_F(ZonesTest, RecyclerTakesPassingCarsOutAndSendsOneBackAfterThreeToSixSeconds) {
  GameObject* road = Make("Road");
  GameObject* end = Zone("RoadEnd", {0, 0, 100}, {8, 3, 2}, road);
  auto* recycler = end->AddComponent<CarDisabler>();
  recycler->startingPos = {0, 0, -50};
  GameObject* pooled = Body("Traffic", "passingcar", {0, 0, 0});
  // startingPos is compared with the local position below, so the car has to hang under the road.
  // The road stands at the origin, which makes local and world positions agree here.
  pooled->SetParent(road);
  pooled->SetActive(false);
  recycler->cars = {pooled};
  GameObject* player = Body("Car", "Player", {20, 0, 100});
  h.Frame();
  player->transform().SetPosition({0, 0, 100});
  // The first car is sent a whole number of seconds after start.
  double first = TimeUntil([&] { return pooled->activeSelf(); }, 7);
  EXPECT_TRUE(player->activeSelf()) << "the player's car is never taken out";

  std::set<int> delays;
  EXPECT_NEAR(first, std::round(first), 2.0 / 60);
  delays.insert(static_cast<int>(std::round(first)));
  // With the first one this gathers 21 delays. The set drops repeats, and the final check needs
  // each of 3, 4, 5 and 6 to have come up and nothing else.
  for (int trip = 0; trip < 20; ++trip) {
    pooled->transform().SetPosition({0, 0, 100});
    ASSERT_TRUE(h.RunUntil([&] { return !pooled->activeSelf(); }, 1));
    // The car is put back at the start when it is taken out, not when it is sent again.
    EXPECT_EQ(pooled->transform().localPosition(), recycler->startingPos);
    double back = TimeUntil([&] { return pooled->activeSelf(); }, 7);
    // A timeout gives -1; stopping here keeps it out of the set.
    ASSERT_GE(back, 0) << "the one car of the pool always comes back";
    delays.insert(static_cast<int>(std::round(back)));
  }
  EXPECT_EQ(delays, (std::set<int>{3, 4, 5, 6}));
}

}  // namespace
}  // namespace bl::test
