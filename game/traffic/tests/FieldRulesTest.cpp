/*
 * Checks the load-time limits on the traffic components' reflected fields from both sides. Each
 * table row pairs a component's JSON with the error text expected for it, while the second test
 * loads values at or just inside the limits and expects success. The expected texts spell out the
 * limits, so changing a range in a Reflect method means changing its row here too.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/testing/FieldCheckTable.h"
#include "game/traffic/TrafficComponents.h"

namespace bl::test {
namespace {

// A road-rule script placed with a value it cannot work with is refused at load, in one
// line that names the file, the object, the field, the value and the limit.
const FieldCase kCases[] = {
    OnThing("a colour that is none",
     R"({"type": "TrafficLight", "lightType": 3, "lights": ["A", "B", "C"]})",
     "field 'TrafficLight.lightType': the number 3 is not a value of this enum (\"red\", "
     "\"yellow\" or \"green\")"),
    OnThing("a light with two lamps", R"({"type": "TrafficLight", "lights": ["A", "B"]})",
     "field 'TrafficLight.lights': count 2 is out of range (limit: exactly 3)"),
    OnThing("a signal zone with one checker", R"({"type": "SignalHandler", "IndicatorsCheckers": ["A"]})",
     "field 'SignalHandler.IndicatorsCheckers': count 1 is out of range (limit: at least 2)"),
    OnThing("a recycler without cars", R"({"type": "CarDisabler", "cars": []})",
     "field 'CarDisabler.cars': count 0 is out of range (limit: at least 1)"),
    OnThing("a recycler sending cars from afar",
     R"({"type": "CarDisabler", "cars": ["A"], "startingPos": [0, 0, 2e5]})",
     "field 'CarDisabler.startingPos': value 200000 is out of range (limit: from -100000 to 100000)"),
    OnThing("a stop line that reaches nothing", R"({"type": "StopLine", "reach": 0})",
     "field 'StopLine.reach': value 0 is out of range (limit: above 0 up to 100)"),
    OnThing("a crossing released before it starts", R"({"type": "CrossingRelease", "minSeconds": -1})",
     "field 'CrossingRelease.minSeconds': value -1 is out of range (limit: from 0 to 3600)"),
    OnThing("a crossing held for ever", R"({"type": "CrossingRelease", "maxSeconds": 1e6})",
     "field 'CrossingRelease.maxSeconds': value 1000000 is out of range (limit: from 0 to 3600)"),
    OnThing("a walker that never arrives",
     R"({"type": "WaypointSystem", "Waypoints": ["A"], "minDist": 0})",
     "field 'WaypointSystem.minDist': value 0 is out of range (limit: above 0 up to 100)"),
    OnThing("a walker walking backwards", R"({"type": "WaypointSystem", "Speed": -2})",
     "field 'WaypointSystem.Speed': value -2 is out of range (limit: from 0 to 100)"),
    OnThing("a walker heading for a point it lacks",
     R"({"type": "WaypointSystem", "Waypoints": ["A", "B"], "num": 2})",
     "field 'WaypointSystem.num': value 2 is out of range (limit: from 0 to 1, an index of Waypoints)"),
    OnThing("a mover at a negative point",
     R"({"type": "MyWaypointSystem", "Waypoints": ["A", "B", "C"], "num": -1})",
     "field 'MyWaypointSystem.num': value -1 is out of range (limit: from 0 to 2, an index of "
     "Waypoints)"),
    OnThing("a mover faster than a race car", R"({"type": "MyWaypointSystem", "speed": 500})",
     "field 'MyWaypointSystem.speed': value 500 is out of range (limit: from 0 to 100)"),
    OnThing("tyres turning backwards", R"({"type": "TrafficCar", "animSpeed": -2})",
     "field 'TrafficCar.animSpeed': value -2 is out of range (limit: from 0 to 100)"),
    OnThing("a halt zone whose platform lacks its clip",
     R"({"type": "Animation", "clips": ["platform_lift"]}, {"type": "HaltCar", "clip": "platform_ferry"})",
     "field 'HaltCar.clip': value \"platform_ferry\" is unknown (limit: a clip of an Animation on "
     "the zone or above it)"),
    OnThing("a route point before the first", R"({"type": "NextWaypointEnabler", "index": -5})",
     "field 'NextWaypointEnabler.index': value -5 is out of range (limit: from -1 to 100000)"),
};

// Wraps a component in a small scene where A, B and C exist as targets for its references. The
// text is pasted as it stands between the brackets of the components array, so it may hold two
// components separated by a comma, as the Animation and HaltCar entry does.
std::string Scene(const std::string& component) {
  return R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
                         {"name": "Thing", "components": [)" +
         component + "]}]}";
}

// The registration function goes along with the rows because the JSON names its components by
// their registered strings.
BL_FIELD_CHECK_TABLE(FieldRulesTest, RegisterTrafficComponents, kCases);

// The limits themselves load, and so does a script that leaves its lists to a later
// override (a prefab's walker given its points by the level).
TEST(FieldRules, ValuesAtTheLimitsLoad) {
  // Called here as well so that this test can run on its own; if registration has already happened
  // in the process, the call returns at once.
  RegisterTrafficComponents();
  Harness h;
  // Entries sit on an edge or close to one: num 1 is the last index of two waypoints, startingPos
  // touches both -100000 and 100000, and minDist is 0.01 because its lower limit of 0 is itself
  // excluded. Three checkers show that SignalHandler's count is a minimum, and num 1 with no
  // Waypoints at all shows that an index is not refused while its list is absent. The HaltCar
  // entry loads because the Animation beside it lists the same clip, unlike its row in the table.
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
    // An expectation rather than an assertion, so one refused entry does not hide the ones after
    // it; the component text and the loader's last error tell which entry failed and why.
    EXPECT_TRUE(h.LoadSceneJson(Scene(component))) << component << "\n" << h.scenes().lastError();
  }
}

}  // namespace
}  // namespace bl::test
