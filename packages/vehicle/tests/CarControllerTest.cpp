/*
 * Drives a car through simulated frames and checks its motion, controls and sounds. The tests
 * share a rhythm: build the car, let it settle, press controls or change a setting, run for some
 * simulated time, then compare speed, position or sound state with a tolerance. Controls go in
 * through the car's own Press, through key and tilt events pushed to the engine's input, or
 * through direct calls to a button's pointer handlers. Speeds are in km/h and the car starts out
 * facing +z, so forward travel raises z and reversing lowers it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Scrollbar.h"
#include "packages/vehicle/tests/VehicleFixture.h"

namespace bl::test {
namespace {

using C = RigidbodyConstraints;

TEST_F(VehicleTest, TheCarStandsOnItsWheelsAndHoldsStill) {
  CarController* car = MakeCar({0, 0.3f, 0});
  Settle();
  h.RunFor(2.0);
  EXPECT_NEAR(car->transform().position().y, 0.f, 0.03f);  // wheels where they were placed
  EXPECT_LT(std::abs(car->speed()), 0.05f);
  EXPECT_GT(car->transform().up().y, 0.999f);
}

TEST_F(VehicleTest, TheCarAcceleratesAndStaysAtOrUnderItsMaximumSpeed) {
  for (float limit : {30.f, 20.f, 45.f}) {
    // Each limit runs in a harness of its own with a new track and car. The frames must be stepped
    // through `local`, not the fixture's `h`, for this car to move.
    Harness local;
    Track();
    CarController* car = MakeCar();
    car->maxSpeed = limit;
    local.RunFor(1.0);
    car->Press(ControlKind::Throttle, true);
    local.RunFor(1.5);
    // At 2.5 m/s², 1.5 s gives 3.75 m/s, or 13.5 km/h, so 8 leaves room for a slower start.
    EXPECT_GT(car->speed(), 8.f) << limit;  // about 2.5 m/s² off the line
    float top = 0.f;
    for (int i = 0; i < 900; ++i) {
      local.Frame();
      // The peak is taken after every frame, because the final speed alone would hide a brief
      // overshoot of the limit.
      top = std::max(top, car->speed());
    }
    EXPECT_LE(top, limit + 0.3f) << limit;
    EXPECT_GE(car->speed(), limit - 1.5f) << limit;
    EXPECT_GT(car->transform().position().z, 0.f);
  }
}

TEST_F(VehicleTest, LoweringTheMaximumSpeedSlowsTheCarDownToIt) {
  CarController* car = MakeCar();
  Settle();
  car->Press(ControlKind::Throttle, true);
  h.RunFor(8.0);
  ASSERT_GT(car->speed(), 28.f);
  car->maxSpeed = 20.f;  // as the tutorial caps it, with the throttle held
  h.RunFor(3.0);
  EXPECT_LE(car->speed(), 20.3f);
  // The lower bound catches a limiter that brakes too hard: the car has to come down to the new
  // cap and hold there, not drop far below it.
  EXPECT_GE(car->speed(), 18.f);
}

TEST_F(VehicleTest, TheReverseGearDrivesBackwardAndTheCarFollowsTheSelector) {
  CarController* car = MakeCar();
  GameObject* ui = GameObject::Create("Gear");
  auto* selector = ui->AddComponent<Scrollbar>();
  car->gearSelector = selector;
  Settle();
  selector->SetValue(1.f);  // the gear button flips it
  // No frame runs between moving the selector and this check, so the gear has to be right as soon
  // as the value is set.
  EXPECT_TRUE(car->isReverse());
  car->Press(ControlKind::Throttle, true);
  h.RunFor(6.0);
  EXPECT_LT(car->speed(), -8.f);
  // Reverse has its own limit, and speed is negative when backing, so the bound is the negated
  // limit with the same 0.3 km/h of slack.
  EXPECT_GE(car->speed(), -car->maxReverseSpeed - 0.3f);
  EXPECT_LT(car->transform().position().z, -8.f);
  selector->SetValue(0.f);  // forward again: the throttle now brakes it and pulls ahead
  h.RunFor(6.0);
  EXPECT_FALSE(car->isReverse());
  EXPECT_GT(car->speed(), 8.f);
}

TEST_F(VehicleTest, TheBrakesStopTheCarFromFullSpeed) {
  CarController* car = MakeCar();
  Settle();
  car->Press(ControlKind::Throttle, true);
  h.RunFor(10.0);
  ASSERT_GT(car->speed(), 28.f);
  car->Press(ControlKind::Throttle, false);
  car->Press(ControlKind::Brake, true);
  float from = car->transform().position().z;
  // From 30 km/h (8.3 m/s), stopping in 5 m takes about 7 m/s² and 1.2 s, well inside the 3 s
  // allowed.
  bool stopped = h.RunUntil([&] { return std::abs(car->speed()) < 0.1f; }, 3.0);
  EXPECT_TRUE(stopped);
  EXPECT_LT(car->transform().position().z - from, 8.f);  // 30 km/h: about 5 m
  car->Press(ControlKind::Brake, false);
  h.RunFor(2.0);
  EXPECT_LT(std::abs(car->speed()), 0.1f);  // and it stays put
  EXPECT_GT(car->transform().up().y, 0.995f);
}

TEST_F(VehicleTest, VelocitySetToZeroStopsTheCarAtOnce) {
  CarController* car = MakeCar();
  Settle();
  car->Press(ControlKind::Throttle, true);
  h.RunFor(8.0);
  ASSERT_GT(car->speed(), 25.f);
  // What releasing the game's throttle control does.
  car->Press(ControlKind::Throttle, false);
  // The throttle is let go first; if it were still held, the car would pull away again during the
  // two seconds in which it must stay put.
  car->rigidbody()->SetVelocity({0, 0, 0});
  h.Frame();
  EXPECT_LT(std::abs(car->speed()), 1.f);
  float z = car->transform().position().z;
  h.RunFor(2.0);
  EXPECT_NEAR(car->transform().position().z, z, 0.1f);
}

TEST_F(VehicleTest, APositionFreezeOnXAndZHoldsTheCarWhileItSettles) {
  CarController* car = MakeCar({0, 0.6f, 0});  // dropped in, as a lift would leave it
  car->rigidbody()->SetConstraints(C::FreezePositionX | C::FreezePositionZ);
  car->Press(ControlKind::Throttle, true);
  car->Press(ControlKind::Right, true);
  h.RunFor(4.0);
  glm::vec3 p = car->transform().position();
  // Held to within the solver's slack of a couple of millimetres.
  EXPECT_NEAR(p.x, 0.f, 2e-3f);
  EXPECT_NEAR(p.z, 0.f, 2e-3f);
  EXPECT_NEAR(p.y, 0.f, 0.03f);  // down on its wheels
  // A frozen X and Z counts as held even though the body is still dynamic and free to drop onto
  // its wheels.
  EXPECT_TRUE(car->isHeld());
  car->rigidbody()->SetConstraints(C::None);
  h.RunFor(2.0);
  // Throttle and right are still pressed from before, so the freed car drives off in a curve; the
  // distance is measured in the ground plane because neither axis alone would show it.
  EXPECT_GT(glm::length(glm::vec2(car->transform().position().x, car->transform().position().z)), 2.f);
}

TEST_F(VehicleTest, AKinematicCarIsHeldAndDrivesOnWhenReleased) {
  CarController* car = MakeCar();
  Settle();
  car->rigidbody()->SetKinematic(true);
  glm::vec3 at = car->transform().position();
  car->Press(ControlKind::Throttle, true);
  h.RunFor(2.0);
  // Exact equality is fair here, unlike with the position freeze: a kinematic body is not moved by
  // forces, so there is no solver slack to allow for.
  EXPECT_EQ(car->transform().position(), at);
  EXPECT_TRUE(car->isHeld());
  car->rigidbody()->SetKinematic(false);
  h.RunFor(2.0);
  EXPECT_GT(car->transform().position().z, 1.f);
}

TEST_F(VehicleTest, AtFullLockTheTurningCircleIsThatOfACarAndItNeverTips) {
  // The slow case pins the turning circle to within a metre, while the fast one only bounds it,
  // since the car may run wider at speed.
  struct Case {
    float speed;  // km/h
    float minDiameter, maxDiameter;  // of the path of the outer front wheel
  };
  for (Case c : {Case{6.f, 10.f, 11.f}, Case{30.f, 12.f, 60.f}}) {
    Harness local;
    Track();
    CarController* car = MakeCar();
    car->maxSpeed = c.speed;
    local.RunFor(1.0);
    car->Press(ControlKind::Throttle, true);
    local.RunFor(4.0);
    car->Press(ControlKind::Right, true);
    // The turn is given three seconds to become steady, so the straight run-up and the entry to
    // the curve stay out of the measured box.
    local.RunFor(3.0);
    // Two laps' worth of the outer (left) front wheel's track.
    glm::vec2 lo(1e9f), hi(-1e9f);
    float leastUp = 1.f;
    for (int i = 0; i < 60 * 20; ++i) {
      local.Frame();
      // In a right turn the left side is outermost, hence the negative half track; half the
      // wheelbase forward puts the point at the front wheel.
      glm::vec3 w = car->transform().TransformPoint({-car->track * 0.5f, 0, car->wheelbase * 0.5f});
      lo = glm::min(lo, glm::vec2(w.x, w.z));
      hi = glm::max(hi, glm::vec2(w.x, w.z));
      leastUp = std::min(leastUp, car->transform().up().y);
    }
    // The box round a full circle is as wide as it is deep, so the mean of the two sides gives the
    // diameter. A box from x 0 to 11 and z -5 to 5 gives 10.5.
    float diameter = 0.5f * ((hi.x - lo.x) + (hi.y - lo.y));
    EXPECT_GE(diameter, c.minDiameter) << c.speed;
    EXPECT_LE(diameter, c.maxDiameter) << c.speed;
    EXPECT_GT(leastUp, 0.97f) << c.speed;  // leans a little in the turn, never tips
  }
}

TEST_F(VehicleTest, KeysHoldTheSameControlsAsFingers) {
  CarController* car = MakeCar();
  ControlButton* gas = Control(ControlKind::Throttle);
  ControlButton* left = Control(ControlKind::Left);
  Settle();
  auto& in = h.engine().input();
  struct Case {
    Key key;
    ControlKind kind;
  };
  for (Case c : {Case{Key::Up, ControlKind::Throttle}, Case{Key::W, ControlKind::Throttle},
                 Case{Key::Down, ControlKind::Brake}, Case{Key::S, ControlKind::Brake},
                 Case{Key::Left, ControlKind::Left}, Case{Key::A, ControlKind::Left},
                 Case{Key::Right, ControlKind::Right}, Case{Key::D, ControlKind::Right},
                 Case{Key::LeftShift, ControlKind::Handbrake}}) {
    // Every key is released again before the next is tried, so W has to work the throttle by
    // itself and not on top of Up.
    in.Push({InputEvent::Type::KeyDown, c.key});
    h.Frame();
    EXPECT_TRUE(car->IsPressed(c.kind)) << int(c.key);
    in.Push({InputEvent::Type::KeyUp, c.key});
    h.Frame();
    EXPECT_FALSE(car->IsPressed(c.kind)) << int(c.key);
  }
  in.Push({InputEvent::Type::KeyDown, Key::Up});
  h.Frame();
  EXPECT_TRUE(gas->pressing);  // the on-screen button itself is held
  in.Push({InputEvent::Type::KeyUp, Key::Up});
  h.Frame();
  EXPECT_FALSE(gas->pressing);
  left->OnPointerDown({2});
  left->OnPointerDown({3});
  // Two fingers hold the button, so lifting one must leave it pressed; only the second lift lets
  // go. The handlers are called directly, which is why no frame is needed before the checks.
  left->OnPointerUp({2});
  EXPECT_TRUE(left->pressing);
  left->OnPointerUp({3});
  EXPECT_FALSE(left->pressing);
  left->OnPointerDown({2});
  left->gameObject()->SetActive(false);  // gone from the screen: let go
  EXPECT_FALSE(left->pressing);
  // G changes gear.
  in.Push({InputEvent::Type::KeyDown, Key::G});
  h.Frame();
  EXPECT_TRUE(car->isReverse());
}

TEST_F(VehicleTest, TiltSteersWhenChosen) {
  CarController* car = MakeCar();
  Settle();
  auto& in = h.engine().input();
  InputEvent tilt{InputEvent::Type::Tilt};
  // Sideways 0.35 against 0.94 down is a roll of about 20 degrees, which has to count as nearly
  // full lock below.
  tilt.tilt = {0.35f, -0.94f, 0};  // rolled to the right
  in.Push(tilt);
  h.RunFor(1.0);
  EXPECT_EQ(car->steerInput(), 0.f);  // not chosen: ignored
  VehicleSettings::steerWithTilt = true;
  // No new tilt event is pushed after the switch is set, so the last reading must have been kept
  // while it was being ignored.
  h.RunFor(1.0);
  EXPECT_GT(car->steerInput(), 0.95f);
}

TEST_F(VehicleTest, EngineSoundFollowsTheRevsUnderItsVolumeCap) {
  AudioClip::Define("engine-loop", 2.f);
  CarController* car = MakeCar();
  auto* sound = car->gameObject()->AddComponent<AudioSource>();
  sound->clip = *AudioClip::Find("engine-loop");
  // With play-on-awake off and no call to play in the test, a playing, looping source shows that
  // the car started it and set the loop.
  sound->playOnAwake = false;
  car->maxEngineSoundVolume = 0.6f;
  Settle();
  float idlePitch = sound->pitch;
  EXPECT_TRUE(sound->isPlaying());
  EXPECT_TRUE(sound->loop);
  car->Press(ControlKind::Throttle, true);
  h.RunFor(4.0);
  EXPECT_GT(sound->pitch, idlePitch + 0.2f);
  EXPECT_LE(sound->volume, 0.6f);
  EXPECT_GT(sound->volume, 0.3f);
  car->maxEngineSoundVolume = 0.f;  // the level is cleared: silent
  h.Frame();
  EXPECT_EQ(sound->volume, 0.f);
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// Counts how often a clip was started, not how long it sounded, so a loop restarted every frame
// would show up as a large number. Each comparison adds 0 or 1.
int Played(const std::string& clip) {
  int n = 0;
  for (const PlayedSound& p : AudioMixer::current().played()) n += p.clip == clip;
  return n;
}

TEST_F(VehicleTest, TyresSquealInAHardTurnAndTheGearClunksAtEachChange) {
  CarController* car = MakeCar();
  car->maxSpeed = 60.f;
  Settle();
  car->Press(ControlKind::Throttle, true);
  h.RunFor(5.0);
  EXPECT_EQ(car->squeal(), 0.f) << "straight on: quiet";
  EXPECT_EQ(Played("tyre_squeal"), 0);
  car->Press(ControlKind::Right, true);
  h.RunFor(1.0);
  EXPECT_GT(car->squeal(), 0.3f) << "full lock at " << car->speed() << " km/h";
  ASSERT_TRUE(car->tyreSound);
  EXPECT_TRUE(car->tyreSound->isPlaying());
  EXPECT_GT(car->tyreSound->volume, 0.f);
  EXPECT_EQ(Played("tyre_squeal"), 1) << "one loop, not a start every frame";
  car->Press(ControlKind::Right, false);
  car->Press(ControlKind::Throttle, false);
  car->Press(ControlKind::Brake, true);
  h.RunFor(4.0);
  EXPECT_LT(car->squeal(), 0.05f);
  EXPECT_FALSE(car->tyreSound->isPlaying());
  // Everything up to here was driven in one gear, so the two clunks counted at the end can only
  // come from the calls that follow.
  EXPECT_EQ(Played("gear_clunk"), 0);
  car->SetGear(true);
  h.Frame();
  car->SetGear(true);  // no change, no clunk
  h.Frame();
  car->SetGear(false);
  h.Frame();
  // Into reverse and back out makes two; the repeated call in between adds none. A frame runs
  // after each call, so changes are not merged into one.
  EXPECT_EQ(Played("gear_clunk"), 2);
}

}  // namespace
}  // namespace bl::test
