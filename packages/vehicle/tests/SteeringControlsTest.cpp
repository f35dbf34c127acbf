/*
 * Checks that the steering HUD shows the wheel, the left and right buttons, or neither, according
 * to two static settings that are set before each frame.
 */
#include <gtest/gtest.h>

#include "engine/testing/Harness.h"
#include "packages/vehicle/SteeringControls.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl {
namespace {

TEST(SteeringControlsTest, ShowsTheSetTheSteeringSwitchesAskFor) {
  Harness h;
  // These statics outlive a test, so they are set here and not assumed to be false.
  VehicleSettings::steerWithWheel = false;
  VehicleSettings::steerWithTilt = false;
  GameObject* hud = GameObject::Create("Controls");
  GameObject* wheel = GameObject::Create("Wheel", hud);
  GameObject* left = GameObject::Create("Left", hud);
  GameObject* right = GameObject::Create("Right", hud);
  auto* sc = hud->AddComponent<SteeringControls>();
  sc->wheel = wheel;
  sc->buttons = {left, right};
  sc->SetEnabled(false);
  sc->SetEnabled(true);  // applies at once on enable

  struct Case {
    bool wheel, tilt;
    bool wheelShown, buttonsShown;
  };
  // Tilt hides both sets, even when the wheel is chosen too. The last row repeats the first to
  // show that the buttons come back after both sets were hidden.
  const Case cases[] = {
      {false, false, false, true}, {true, false, true, false}, {false, true, false, false},
      {true, true, false, false},  {false, false, false, true},
  };
  for (const auto& c : cases) {
    VehicleSettings::steerWithWheel = c.wheel;
    VehicleSettings::steerWithTilt = c.tilt;
    h.Frame();
    // activeSelf reads the object's own flag, so each child has to be switched itself.
    EXPECT_EQ(wheel->activeSelf(), c.wheelShown) << c.wheel << c.tilt;
    EXPECT_EQ(left->activeSelf(), c.buttonsShown);
    EXPECT_EQ(right->activeSelf(), c.buttonsShown);
  }
  VehicleSettings::steerWithWheel = false;
}

}  // namespace
}  // namespace bl
