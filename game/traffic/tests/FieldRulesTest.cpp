/*
 * Checks the field limits of the traffic components by loading small scenes through the test
 * harness. A table pairs each bad component with the message it must cause, and a parameterised
 * test runs once per row; a second test loads acceptable values and expects success. Messages are
 * compared as text, so changing a range or its wording in a component means changing the row here
 * too.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/traffic/TrafficComponents.h"

namespace bl::test {
namespace {

// A road-rule script placed with a value it cannot work with is refused at load, in one
// line that names the file, the object, the field, the value and the limit.
struct BadField {
  const char* what;
  const char* component;  // on the object "Thing", beside objects "A", "B" and "C"
  // Searched for inside the load error, so it leaves out the file and object prefix.
  const char* message;
};

// Each row expects a complaint about one field. Some limits depend on another field: `num` 2 is
// refused with two waypoints because the last index is 1.
const BadField kCases[] = {
    {"a colour that is none",
     R"({"type": "TrafficLight", "lightType": 3, "lights": ["A", "B", "C"]})",
     "field 'TrafficLight.lightType': the number 3 is not a value of this enum (\"red\", "
     "\"yellow\" or \"green\")"},
    {"a light with two lamps", R"({"type": "TrafficLight", "lights": ["A", "B"]})",
     "field 'TrafficLight.lights': 2 elements is out of range (limit: exactly 3)"},
    {"a signal zone with one checker", R"({"type": "SignalHandler", "IndicatorsCheckers": ["A"]})",
     "field 'SignalHandler.IndicatorsCheckers': 1 elements is out of range (limit: at least 2)"},
    {"a recycler without cars", R"({"type": "CarDisabler", "cars": []})",
     "field 'CarDisabler.cars': 0 elements is out of range (limit: at least 1)"},
    {"a recycler sending cars from afar",
     R"({"type": "CarDisabler", "cars": ["A"], "startingPos": [0, 0, 2e5]})",
     "field 'CarDisabler.startingPos': 200000 is out of range (limit: from -100000 to 100000)"},
    {"a stop line that reaches nothing", R"({"type": "StopLine", "reach": 0})",
     "field 'StopLine.reach': 0 is out of range (limit: above 0 up to 100)"},
    {"a crossing released before it starts", R"({"type": "CrossingRelease", "minSeconds": -1})",
     "field 'CrossingRelease.minSeconds': -1 is out of range (limit: from 0 to 3600)"},
    {"a crossing held for ever", R"({"type": "CrossingRelease", "maxSeconds": 1e6})",
     "field 'CrossingRelease.maxSeconds': 1000000 is out of range (limit: from 0 to 3600)"},
    {"a walker that never arrives",
     R"({"type": "WaypointSystem", "Waypoints": ["A"], "minDist": 0})",
     "field 'WaypointSystem.minDist': 0 is out of range (limit: above 0 up to 100)"},
    {"a walker walking backwards", R"({"type": "WaypointSystem", "Speed": -2})",
     "field 'WaypointSystem.Speed': -2 is out of range (limit: from 0 to 100)"},
    {"a walker heading for a point it lacks",
     R"({"type": "WaypointSystem", "Waypoints": ["A", "B"], "num": 2})",
     "field 'WaypointSystem.num': 2 is out of range (limit: from 0 to 1, an index of Waypoints)"},
    {"a mover at a negative point",
     R"({"type": "MyWaypointSystem", "Waypoints": ["A", "B", "C"], "num": -1})",
     "field 'MyWaypointSystem.num': -1 is out of range (limit: from 0 to 2, an index of "
     "Waypoints)"},
    {"a mover faster than a race car", R"({"type": "MyWaypointSystem", "speed": 500})",
     "field 'MyWaypointSystem.speed': 500 is out of range (limit: from 0 to 100)"},
    {"tyres turning backwards", R"({"type": "TrafficCar", "animSpeed": -2})",
     "field 'TrafficCar.animSpeed': -2 is out of range (limit: from 0 to 100)"},
    {"a halt zone whose platform lacks its clip",
     R"({"type": "Animation", "clips": ["platform_lift"]}, {"type": "HaltCar", "clip": "platform_ferry"})",
     "field 'HaltCar.clip': \"platform_ferry\" is not a clip of an Animation on the zone or above "
     "it"},
    {"a route point before the first", R"({"type": "NextWaypointEnabler", "index": -5})",
     "field 'NextWaypointEnabler.index': -5 is out of range (limit: from -1 to 100000)"},
};

// The text is pasted into the array as it is, so a case may hold several components separated by
// commas, as the HaltCar one does with its Animation.
std::string Scene(const std::string& component) {
  return R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
                         {"name": "Thing", "components": [)" +
         component + "]}]}";
}

class FieldRulesTest : public ::testing::TestWithParam<BadField> {
 protected:
  void SetUp() override {
    // The type names must be known before the test body loads its scene.
    RegisterTrafficComponents();
    // Refusals are expected here, so the console is silenced for the case; TearDown restores it
    // even when an expectation has failed.
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Harness h;
};

TEST_P(FieldRulesTest, IsRefusedInOneLine) {
  const BadField& c = GetParam();
  // This call does the loading, so it must come before lastError() is read. An empty result means
  // the harness found no problem with the refusal.
  EXPECT_EQ(h.RefusalProblem(Scene(c.component), "bad.json: object 'Thing': "), "") << c.what;
  EXPECT_NE(h.scenes().lastError().find(c.message), std::string::npos) << c.what;
}

// Makes one test per row, named from `what`; gtest wants unique names, so no two rows can share a
// description.
INSTANTIATE_TEST_SUITE_P(Cases, FieldRulesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadField>& i) { return Harness::CaseName(i.param.what); });

// The limits themselves load, and so does a script that leaves its lists to a later
// override (a prefab's walker given its points by the level).
TEST(FieldRules, ValuesAtTheLimitsLoad) {
  // A plain TEST has no SetUp to do this, and it may be run alone.
  RegisterTrafficComponents();
  Harness h;
  // Counterparts of the refused rows: lightType 2 sits just under the refused 3, `num` 2 is the
  // last index of three waypoints, and minDist 0.01 stands just above its excluded limit of 0.
  for (
      const char* component : {
          R"({"type": "TrafficLight", "lightType": 2, "lights": ["A", "B", "C"]})",
          R"({"type": "SignalHandler", "IndicatorsCheckers": ["A", "B", "C"]})",
          R"({"type": "CarDisabler", "cars": ["A"], "startingPos": [-100000, 0, 100000]})",
          R"({"type": "CrossingRelease", "minSeconds": 0, "maxSeconds": 3600})",
          R"({"type": "WaypointSystem", "Waypoints": ["A", "B"], "num": 1, "Speed": 0, "minDist": 0.01})",
          R"({"type": "WaypointSystem", "num": 1})",
          R"({"type": "MyWaypointSystem", "Waypoints": ["A", "B", "C"], "num": 2, "speed": 100})",
          R"({"type": "TrafficCar", "animSpeed": 0})",
          R"({"type": "NextWaypointEnabler", "index": -1})",
          R"({"type": "Animation", "clips": ["platform_ferry"]}, {"type": "HaltCar", "clip": "platform_ferry"})",
      }) {
    // EXPECT lets the remaining components load after a failure, and the output names the one that
    // was refused and why.
    EXPECT_TRUE(h.LoadSceneJson(Scene(component))) << component << "\n" << h.scenes().lastError();
  }
}

}  // namespace
}  // namespace bl::test
