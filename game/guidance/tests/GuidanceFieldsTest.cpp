/*
 * Lists guidance component settings that must be refused at load, each with the message expected
 * for it. A row gives a readable description, the component JSON put on the test object, and the
 * text naming the field, the bad value and mostly the limit. The rows feed one shared table check,
 * so there are no test bodies here. The limits quoted are those given in the components' Reflect
 * methods, so changing a range there means changing its text here too.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FieldCheckTable.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Guidance settings that cannot work: each is refused at load with one line naming the
// file, the object, the field, the value and the limit.
const FieldCase kCases[] = {
    OnThing("a direction arrow turning backwards", R"({"type": "DirArrow", "speed": -1})",
     "field 'DirArrow.speed': value -1 is out of range (limit: from 0 to 50)"),
    OnThing("a direction arrow hovering far off", R"({"type": "DirArrow", "followOffset": [0, 80, 0]})",
     "field 'DirArrow.followOffset': value 80 is out of range (limit: from -50 to 50)"),
    OnThing("a destination arrow fast enough to miss its turning point",
     R"({"type": "DestinationArrow", "speed": 12, "Wps": ["Thing", "Thing"]})",
     "field 'DestinationArrow.speed': value 12 is out of range (limit: from -10 to 10)"),
    OnThing("a destination arrow with one turning point",
     R"({"type": "DestinationArrow", "Wps": ["Thing"]})",
     "field 'DestinationArrow.Wps': count 1 is out of range (limit: exactly 2)"),
    OnThing("a destination arrow with three turning points",
     R"({"type": "DestinationArrow", "Wps": ["Thing", "Thing", "Thing"]})",
     "field 'DestinationArrow.Wps': count 3 is out of range"),
    OnThing("a third turning point as the current one", R"({"type": "DestinationArrow", "currentWp": 2})",
     "field 'DestinationArrow.currentWp': value 2 is out of range (limit: from 0 to 1)"),
    OnThing("a negative distance", R"({"type": "DestinationArrow", "dist": -1})",
     "field 'DestinationArrow.dist': value -1 is out of range"),
    OnThing("a flasher that swaps every frame", R"({"type": "DirArrowAnimation", "wait": 0})",
     "field 'DirArrowAnimation.wait': value 0 is out of range (limit: above 0 up to 60)"),
    OnThing("a flasher with one material", R"({"type": "DirArrowAnimation", "mats": [{}]})",
     "field 'DirArrowAnimation.mats': count 1 is out of range (limit: from 2 to 64)"),
    OnThing("a flasher starting past its two materials", R"({"type": "DirArrowAnimation", "mat": 3})",
     "field 'DirArrowAnimation.mat': value 3 is out of range (limit: from 0 to 1)"),
    OnThing("a path line of one point",
     R"({"type": "LineRenderer"}, {"type": "lr_LineController", "points": [null]})",
     "field 'lr_LineController.points': count 1 is out of range"),
    OnThing("a path line under the road",
     R"({"type": "LineRenderer"}, {"type": "lr_LineController", "lift": -1})",
     "field 'lr_LineController.lift': value -1 is out of range (limit: from 0 to 10)"),
    OnThing("a close camera inside the car", R"({"type": "camPoser", "distance": 0})",
     "field 'camPoser.distance': value 0 is out of range (limit: above 0 up to 50)"),
    OnThing("a close camera under the ground", R"({"type": "camPoser", "height": -9})",
     "field 'camPoser.height': value -9 is out of range (limit: from -5 to 50)"),
};

// A new limit needs a new row in kCases, not a new test. Rows that stop at "is out of range" pin
// the field and the value but leave the limit unstated. The flasher rows belong together: `mat`
// must start at 0 or 1 and `mats` must hold at least 2, and since Animate only steps 0 to 1 and 1
// to 0, the index then stays inside the list.
BL_FIELD_CHECK_TABLE(GuidanceFieldsTest, RegisterGameModules, kCases);

}  // namespace
}  // namespace bl::test
