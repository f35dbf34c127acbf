/*
 * Drives a simulated car with the autopilot and checks how each run ends. The fixture builds a
 * parking lot and a route into its bay; the tests then add obstacles, zones or signals, call Drive
 * and step the simulation until the pilot has finished. Small trigger behaviours stand in for the
 * game's goals and halts by freezing the car's rigidbody. The last test drives from scene JSON
 * instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/tests/VehicleFixture.h"

namespace bl::test {
namespace {

using C = RigidbodyConstraints;

// A parking bay that holds the car once it stands wholly inside, as the game's goals do.
class Bay : public Behaviour {
 public:
  bool parked = false;
  void OnTriggerStay(Collider& other) override {
    if (parked || !other.CompareTag("Player")) return;
    glm::vec3 lo, hi, blo, bhi;
    other.GetBounds(lo, hi);
    gameObject()->GetComponent<Collider>()->GetBounds(blo, bhi);
    // Compares the two world-aligned boxes in x and z only, so height does not matter. With the
    // fixture's bay the car must lie within x 4.65 to 7.35 and z 17.25 to 22.75.
    if (lo.x < blo.x || hi.x > bhi.x || lo.z < blo.z || hi.z > bhi.z) return;
    parked = true;
    if (Rigidbody* rb = other.attachedRigidbody()) rb->SetConstraints(C::FreezePosition);
  }
};

// Holds the car for `seconds` when it drives in, as a halt zone or a gate does.
class HaltZone : public Behaviour {
 public:
  float seconds = 3.f;
  int holds = 0;
  void OnTriggerEnter(Collider& other) override {
    Rigidbody* rb = other.attachedRigidbody();
    if (!rb || !other.CompareTag("Player")) return;
    ++holds;
    // Height stays free, so the car can still rest on its suspension or the ground while it is
    // held.
    rb->SetConstraints(C::FreezePositionX | C::FreezePositionZ);
    StartCoroutine(Release(rb));
  }
  Routine Release(Rigidbody* rb) {
    // The coroutine outlives this call, and the body may be destroyed during the wait; a Ref then
    // reads empty where the raw pointer would dangle.
    Ref<Rigidbody> held(rb);
    co_await Wait(seconds);
    if (held) held->SetConstraints(C::None);
  }
};

class AutopilotTest : public VehicleTest {
 protected:
  // A lot: the car starts at the origin heading +z; the bay (2.7 x 5.5 m) lies on the
  // left of a lane that turns right, between two parked cars; it is reversed into.
  AutopilotTest() {
    car = MakeCar();
    GameObject* bay = GameObject::Create("Bay");
    bay->transform().SetPosition({6, 0.75f, 20});
    auto* volume = bay->AddComponent<BoxCollider>();
    volume->size = {2.7f, 1.5f, 5.5f};
    volume->isTrigger = true;
    this->bay = bay->AddComponent<Bay>();
    // The neighbours' inner sides are at x 4.2 and 7.8, leaving a gap of 3.6 m, 0.45 m wider than
    // the bay on each side.
    for (float x : {6.f - 2.7f, 6.f + 2.7f}) {
      GameObject* parked = GameObject::Create("Parked");
      parked->transform().SetPosition({x, 0.75f, 20});
      parked->AddComponent<BoxCollider>()->size = {1.8f, 1.5f, 4.2f};
    }
    pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  }
  // Four points lead forward past the bay to x 14, then three are driven in reverse back to it.
  // The last lies 0.2 m beyond the bay's middle. Tests change points by index, so their order
  // matters.
  std::vector<RoutePoint> Route() const {
    return {{{0, 0, 6}},
            {{3, 0, 12}},
            {{9, 0, 14}},
            {{14, 0, 14}},
            {{9.5f, 0, 14.5f}, true},
            {{6.2f, 0, 17}, true},
            {{6, 0, 20.2f}, true}};
  }
  // True once the pilot has finished, whether it arrived or got stuck, so callers check status()
  // as well; false when `timeout` seconds run out first.
  bool RunUntilFinished(double timeout) {
    return h.RunUntil([&] { return pilot->finished(); }, timeout);
  }

  CarController* car;
  Bay* bay;
  Autopilot* pilot;
};

TEST_F(AutopilotTest, ParksTheCarInTheBayWithinBoundedTime) {
  // The HUD's gear control: a button that flips the selector the car follows.
  auto* selector = GameObject::Create("Gear")->AddComponent<Scrollbar>();
  auto* gear = GameObject::Create("Gear Button")->AddComponent<Button>();
  int taps = 0;
  gear->AddListener([&] {
    ++taps;
    // Moves the selector between its two ends, 0 and 1, so each tap changes gear once.
    selector->SetValue(selector->value() < 0.5f ? 1.f : 0.f);
  });
  car->gearSelector = selector;
  car->gearButton = gear;
  ControlButton* gas = Control(ControlKind::Throttle);
  int gasFrames = 0;
  Settle();
  pilot->Drive(*car, Route());
  ASSERT_TRUE(h.RunUntil([&] {
    // Adds 1 for each frame in which the throttle is held; the check below asks for more than 300,
    // which is five seconds at 60 frames a second.
    gasFrames += gas->pressing;
    return pilot->finished();
  }, 90.0));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  EXPECT_TRUE(bay->parked);
  EXPECT_LT(pilot->drivingTime(), 45.f);
  EXPECT_EQ(taps, 1);            // into reverse once, with the control a player taps
  EXPECT_GT(gasFrames, 60 * 5);  // it drove with the on-screen throttle
  EXPECT_FALSE(gas->pressing);   // and let go at the end
}

TEST_F(AutopilotTest, WaitsWhileTheCarIsHeldThenDrivesOn) {
  GameObject* gate = GameObject::Create("Gate");
  // The trigger fills z 4.5 to 5.5, across the first leg, which ends at z 6.
  gate->transform().SetPosition({0, 0.75f, 5});
  auto* volume = gate->AddComponent<BoxCollider>();
  volume->size = {4, 1.5f, 1};
  volume->isTrigger = true;
  auto* halt = gate->AddComponent<HaltZone>();
  int heldEvents = 0;
  pilot->onHeld = [&](Autopilot&) { ++heldEvents; };
  Settle();
  pilot->Drive(*car, Route());
  ASSERT_TRUE(h.RunUntil([&] { return pilot->status() == Autopilot::Status::Held; }, 10.0));
  // The zone holds for three seconds, so one second later the car must still be held.
  h.RunFor(1.0);
  EXPECT_EQ(pilot->status(), Autopilot::Status::Held);
  EXPECT_FALSE(car->IsPressed(ControlKind::Throttle));
  ASSERT_TRUE(RunUntilFinished(90.0));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  EXPECT_EQ(halt->holds, 1);
  EXPECT_EQ(heldEvents, 2);  // the gate, then the bay
  EXPECT_TRUE(bay->parked);
}

// Holds the car until the player confirms the panel that shows when it drives in, as a
// give-way zone does.
class PanelZone : public Behaviour {
 public:
  Ref<GameObject> panel;
  bool confirmed = false;
  Ref<Rigidbody> held;
  void OnTriggerEnter(Collider& other) override {
    Rigidbody* rb = other.attachedRigidbody();
    // Once confirmed, the zone lets the car through, even if it enters again.
    if (!rb || !other.CompareTag("Player") || confirmed) return;
    rb->SetConstraints(C::FreezePositionX | C::FreezePositionZ);
    // Kept because Confirm is called from a button, which has no collider to find the body by.
    held = rb;
    panel->SetActive(true);
  }
  void Confirm() {
    confirmed = true;
    panel->SetActive(false);
    if (held) held->SetConstraints(C::None);
  }
};

TEST_F(AutopilotTest, StopsPressAPanelsButtonAndWaitWhereTheRouteSays) {
  GameObject* zone = GameObject::Create("Give Way");
  zone->transform().SetPosition({0, 0.75f, 5});
  auto* volume = zone->AddComponent<BoxCollider>();
  volume->size = {4, 1.5f, 1};
  volume->isTrigger = true;
  auto* give = zone->AddComponent<PanelZone>();
  GameObject* panel = GameObject::Create("Panel");
  // Being a child of the panel gives the button the path "Panel/Ok", which the route asks for
  // below.
  auto* ok = GameObject::Create("Ok", panel)->AddComponent<Button>();
  int presses = 0;
  ok->AddListener([&] {
    ++presses;
    give->Confirm();
  });
  // Hidden until the car enters the zone, so there is no shown button to press before then.
  panel->SetActive(false);
  give->panel = panel;
  std::vector<RoutePoint> route = Route();
  route[0].press = "Panel/Ok";  // the car is held short of it
  route[2].wait = 2.f;          // a look both ways before the turn
  Settle();
  pilot->Drive(*car, route);
  // A negative stoodFrom means that the car has not yet stood near the point.
  double stoodFrom = -1, stoodFor = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    const glm::vec3 p = car->transform().position();
    // Counts as standing when slower than 0.3 and within 3 m of the third point, (9, 14), where
    // the route asks for the wait.
    if (std::abs(car->speed()) < 0.3f && glm::length(glm::vec2(p.x - 9, p.z - 14)) < 3.f) {
      if (stoodFrom < 0) stoodFrom = Time::time();
      stoodFor = Time::time() - stoodFrom;
    }
    return pilot->finished();
  }, 120.0));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(give->confirmed);
  // Two seconds were asked for; the 0.1 s less allows for the moments of slowing and starting.
  EXPECT_GE(stoodFor, 1.9);
  EXPECT_TRUE(bay->parked);

  // A button that never shows leaves the car waiting, then stuck, not pressing on.
  route = Route();
  route[1].press = "Nowhere/Ok";
  // Shortens the patience so that the missing button ends the run well within the 60 second
  // timeout.
  pilot->maxHeldSeconds = 5.f;
  // Puts the car back at the start, facing +z. The bay froze its position at the end of the first
  // run, so the constraints must be lifted too. The zone is already confirmed and the bay already
  // parked, so neither holds the car again.
  car->transform().SetPosition({0, 0.5f, 0});
  car->transform().SetRotation(glm::quat(1, 0, 0, 0));
  if (auto* rb = car->gameObject()->GetComponent<Rigidbody>()) rb->SetConstraints(C::None);
  Settle();
  pilot->Drive(*car, route);
  ASSERT_TRUE(RunUntilFinished(60.0));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Stuck);
  EXPECT_EQ(pilot->reason(), "no button \"Nowhere/Ok\" to press");
}

TEST_F(AutopilotTest, ReportsStuckWhenTheWayIsBlocked) {
  GameObject* wall = GameObject::Create("Wall");
  // The near face is at z 6.5 and the wall reaches from x -15 to 15, which bars the way to the
  // second point at z 12.
  wall->transform().SetPosition({0, 1, 7});
  wall->AddComponent<BoxCollider>()->size = {30, 2, 1};
  std::string reason;
  // Takes the reason inside the callback, which also proves that onFinished was called.
  pilot->onFinished = [&](Autopilot& a) { reason = a.reason(); };
  Settle();
  pilot->Drive(*car, Route());
  ASSERT_TRUE(RunUntilFinished(120.0));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Stuck);
  EXPECT_EQ(reason, "the car cannot get on");
  EXPECT_FALSE(car->IsPressed(ControlKind::Throttle));
}

TEST_F(AutopilotTest, StopsShortOfASignalUntilItShowsThenConfirmsAHeldStop) {
  // A signal at the first point, and a zone further on that holds the car and shows a
  // panel whose button lets it go.
  GameObject* green = GameObject::Create("Green");
  green->SetActive(false);
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  auto* confirm = GameObject::Create("Confirm", panel)->AddComponent<Button>();
  GameObject* zone = GameObject::Create("Zone");
  zone->transform().SetPosition({3, 0.75f, 12});
  auto* volume = zone->AddComponent<BoxCollider>();
  volume->size = {3, 1.5f, 3};
  volume->isTrigger = true;
  Ref<Rigidbody> held;
  // Passes the trigger on to a function, so that the zone can use this test's local variables.
  struct Holder : Behaviour {
    std::function<void(Collider&)> enter;
    void OnTriggerEnter(Collider& c) override { enter(c); }
  };
  double shownAt = -1;
  zone->AddComponent<Holder>()->enter = [&](Collider& c) {
    // `held` stays set after the release, so the zone stops the car once and not again.
    if (!c.CompareTag("Player") || held) return;
    held = c.attachedRigidbody();
    held->SetConstraints(C::FreezePosition);
    panel->SetActive(true);
    shownAt = Time::time();
  };
  double pressedAt = -1;
  confirm->AddListener([&] {
    pressedAt = Time::time();
    panel->SetActive(false);
    held->SetConstraints(C::None);
  });
  auto route = Route();
  route[0].waitFor = green;
  route[1].press = "Panel/Confirm";
  route[1].wait = 1.f;  // reads the panel first
  Settle();
  pilot->Drive(*car, route);
  ASSERT_TRUE(h.RunUntil([&] { return pilot->waiting(); }, 10.0));
  // Long enough to show that the car stays put while the signal is off, not merely that it paused.
  h.RunFor(4.0);
  EXPECT_TRUE(pilot->waiting());
  EXPECT_LT(std::abs(car->speed()), 0.5f);
  float z = car->transform().position().z;
  // The point is at z 6, so the car must have stopped in the last 2.5 m before it.
  EXPECT_GT(z, 3.5f);
  EXPECT_LT(z, 6.f) << "stopped short of the point";
  green->SetActive(true);
  ASSERT_TRUE(RunUntilFinished(90.0));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  // shownAt starts at -1; this makes sure that the zone did fire before the times are compared.
  ASSERT_GE(shownAt, 0);
  // The tolerance is three frames, 0.05 s, either side of the one second wait.
  EXPECT_NEAR(pressedAt - shownAt, 1.0, 3.0 / 60) << "read, then pressed";
  EXPECT_TRUE(bay->parked);
}

TEST_F(VehicleTest, ALevelsRouteInContentDrivesItsCar) {
  // The points are local to the level, which is turned 90 degrees at x 50: local (x, z) lies at
  // world (50 + z, -x). The first point, (0, 3), is thus at (53, 0), straight ahead of the car,
  // which is turned the same way.
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [300, 1, 300]}]},
    {"name": "Car", "tag": "Player", "position": [50, 0, 0], "rotation": [0, 90, 0], "components": [
      {"type": "Rigidbody", "mass": 1200},
      {"type": "BoxCollider", "size": [1.8, 1.25, 4.2], "center": [0, 0.875, 0]},
      {"type": "CarController", "maxSpeed": 25}]},
    {"name": "Level 3", "position": [50, 0, 0], "rotation": [0, 90, 0], "children": [
      {"name": "Route", "components": [{"type": "AutopilotRoute", "points": [
        {"position": [0, 0, 3]}, {"position": [-6, 0, 12]}, {"position": [-6, 0, 20], "speed": 8}]}]}]},
    {"name": "Autopilot", "components": [{"type": "Autopilot", "car": "Car", "routeFrom": "Level 3/Route"}]}
  ]})"));
  auto* pilot = h.Find("Autopilot")->GetComponent<Autopilot>();
  auto* car = h.Find("Car");
  // Drive is not called here: the pilot sets off by itself from the "car" and "routeFrom" in its
  // content.
  ASSERT_TRUE(h.RunUntil([&] { return pilot->finished(); }, 60.0));
  EXPECT_EQ(pilot->status(), Autopilot::Status::Arrived) << pilot->reason();
  // The level turned 90 degrees: its (-6, 20) lies at world (50 + 20, -(-6)) = (70, 6).
  EXPECT_NEAR(car->transform().position().x, 70.f, 1.f);
  EXPECT_NEAR(car->transform().position().z, 6.f, 1.f);
}

}  // namespace
}  // namespace bl::test
