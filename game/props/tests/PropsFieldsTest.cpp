/*
 * Checks that bad prop settings are refused when a scene loads, and with which message. The table
 * pairs a title with component JSON and the text expected in the error; the macro at the end turns
 * the table into tests. Number cases step outside a field's range, such as -25 against a lower
 * limit of -10, while the others break a tie to another component, such as a missing Animator or a
 * state with the wrong name. Some rows leave the limit out of the expected text.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FieldCheckTable.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Prop settings that cannot be meant: each is refused at load with one line naming the
// file, the object, the field, the value and the limit.
const FieldCase kCases[] = {
    OnThing("reverse lights far behind the car",
     R"({"type": "SetReverseLightsPosition", "zPosParkingMode": -25})",
     "field 'SetReverseLightsPosition.zPosParkingMode': value -25 is out of range (limit: from -10 to "
     "10)"),
    OnThing("reverse lights far ahead of the car",
     R"({"type": "SetReverseLightsPosition", "zPosDrivingMode": 12})",
     "field 'SetReverseLightsPosition.zPosDrivingMode': value 12 is out of range"),
    OnThing("a spinner faster than the eye", R"({"type": "rotate", "axis": [0, 1000, 0]})",
     "field 'rotate.axis': value 1000 is out of range (limit: from -720 to 720)"),
    OnThing("a spinner fast backwards", R"({"type": "rotate", "axis": [0, 0, -800]})",
     "field 'rotate.axis': value -800 is out of range"),
    OnThing("a heading beyond a turn", R"({"type": "AngleCatcher", "startAngle": 400})",
     "field 'AngleCatcher.startAngle': value 400 is out of range (limit: from -360 to 360)"),
    OnThing("a gate whose arm has no state to open with",
     R"({"type": "Animator", "states": [{"name": "open"}]}, {"type": "gateOpen", "Gate": "Thing"})",
     "field 'gateOpen.Gate': value \"Thing\" is unknown (limit: an object whose Animator has a state \"gate anim\")"),
    OnThing("a lift with nothing to lift", R"({"type": "StartElevator"})",
     "field 'StartElevator': no Animator on this object or above it for the lift to start"),
    OnThing("a platform trigger with no platform", R"({"type": "CarChildMaker"})",
     "field 'CarChildMaker': no Animator on this object or above it for the platform to start"),
    OnThing("a countdown whose clip is elsewhere",
     R"({"type": "RectTransform"}, {"type": "Image"}, {"type": "Animation", "clip": "barrier_cycle"},
        {"type": "BarrierTimer", "animationName": "barrier_countdown", "timerUI": "Thing"})",
     "field 'BarrierTimer.timerUI': value \"Thing\" is unknown (limit: an object whose Animation holds the "
     "clip \"barrier_countdown\")"),
};

// The registration function goes in with the table because the rows name components by their type
// strings. A new row needs the message worded as the component's Reflect produces it.
BL_FIELD_CHECK_TABLE(PropsFieldsTest, RegisterGameModules, kCases);

}  // namespace
}  // namespace bl::test
