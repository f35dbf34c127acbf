/*
 * Feeds deliberately wrong prop settings to the scene loader and checks the wording of each
 * refusal. Every row of kCases becomes one test: its component JSON is wrapped in a scene with a
 * single object "Prop", and the harness compares the load error with the row's message. The
 * messages come from the range limits and queued checks in the props' Reflect methods, so
 * rewording either side means changing both.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Prop settings that cannot be meant: each is refused at load with one line naming the
// file, the object, the field, the value and the limit.
struct BadProp {
  const char* what;
  // Spliced into a JSON array, so a row may hold several components separated by commas.
  const char* component;  // its fields, in a component of an object "Prop"
  const char* message;    // part of the one-line error
};

// Rows that point at "Prop" refer to the very object that holds the component. In the gate row its
// Animator has only the state "open", so the search for "gate anim" fails.
const BadProp kCases[] = {
    {"reverse lights far behind the car",
     R"({"type": "SetReverseLightsPosition", "zPosParkingMode": -25})",
     "field 'SetReverseLightsPosition.zPosParkingMode': -25 is out of range (limit: from -10 to "
     "10)"},
    {"reverse lights far ahead of the car",
     R"({"type": "SetReverseLightsPosition", "zPosDrivingMode": 12})",
     "field 'SetReverseLightsPosition.zPosDrivingMode': 12 is out of range"},
    {"a spinner faster than the eye", R"({"type": "rotate", "axis": [0, 1000, 0]})",
     "field 'rotate.axis': 1000 is out of range (limit: from -720 to 720)"},
    {"a spinner fast backwards", R"({"type": "rotate", "axis": [0, 0, -800]})",
     "field 'rotate.axis': -800 is out of range"},
    {"a heading beyond a turn", R"({"type": "AngleCatcher", "startAngle": 400})",
     "field 'AngleCatcher.startAngle': 400 is out of range (limit: from -360 to 360)"},
    {"a gate whose arm has no state to open with",
     R"({"type": "Animator", "states": [{"name": "open"}]}, {"type": "gateOpen", "Gate": "Prop"})",
     "field 'gateOpen.Gate': 'Prop' has no Animator with a state \"gate anim\""},
    {"a lift with nothing to lift", R"({"type": "StartElevator"})",
     "field 'StartElevator': no Animator on this object or above it for the lift to start"},
    {"a platform trigger with no platform", R"({"type": "CarChildMaker"})",
     "field 'CarChildMaker': no Animator on this object or above it for the platform to start"},
    {"a countdown whose clip is elsewhere",
     R"({"type": "RectTransform"}, {"type": "Image"}, {"type": "Animation", "clip": "barrier_cycle"},
        {"type": "BarrierTimer", "animationName": "barrier_countdown", "timerUI": "Prop"})",
     "field 'BarrierTimer.timerUI': 'Prop' has no Animation with the clip \"barrier_countdown\""},
};

class PropsFieldsTest : public ::testing::TestWithParam<BadProp> {
 protected:
  void SetUp() override {
    RegisterGameModules();
    // Every case provokes a load error on purpose. The switch is static and outlives the test, so
    // TearDown has to turn the console back on.
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Harness h;
};

TEST_P(PropsFieldsTest, IsRefusedWithOneLine) {
  const BadProp& c = GetParam();
  const std::string scene =
      std::string(R"({"objects": [{"name": "Prop", "components": [)") + c.component + "]}]}";
  // An empty result means the refusal matched; otherwise the returned text describes the mismatch
  // and appears in the failure.
  EXPECT_EQ(h.RefusalProblem(scene, std::string("bad.json: object 'Prop': ") + c.message), "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Props, PropsFieldsTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace bl::test
