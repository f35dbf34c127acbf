/*
 * Checks that guidance settings outside their declared ranges stop a scene from loading, and that
 * the error says exactly which one and why. A table holds the bad component text beside the
 * expected message. One parameterised test wraps each entry in a minimal scene, has the harness
 * load it and compares the refusal. The limits themselves live in the components' Reflect methods,
 * so a changed range or field name there needs the same change in the table.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Guidance settings that cannot work: each is refused at load with one line naming the
// file, the object, the field, the value and the limit.
struct BadGuidance {
  const char* what;
  // Pasted as it stands between the brackets of the components array, so it may hold several
  // components separated by commas, as the path line cases do.
  const char* component;  // its fields, in a component of an object "Guide"
  const char* message;    // part of the one-line error
};

// The turning point cases name "Guide", the scene's only object, so they need no second object and
// differ just in how many entries they give. Messages may stop early, since they are matched as a
// part of the error.
const BadGuidance kCases[] = {
    {"a direction arrow turning backwards", R"({"type": "DirArrow", "speed": -1})",
     "field 'DirArrow.speed': -1 is out of range (limit: from 0 to 50)"},
    {"a direction arrow hovering far off", R"({"type": "DirArrow", "followOffset": [0, 80, 0]})",
     "field 'DirArrow.followOffset': 80 is out of range (limit: from -50 to 50)"},
    {"a destination arrow fast enough to miss its turning point",
     R"({"type": "DestinationArrow", "speed": 12, "Wps": ["Guide", "Guide"]})",
     "field 'DestinationArrow.speed': 12 is out of range (limit: from -10 to 10)"},
    {"a destination arrow with one turning point",
     R"({"type": "DestinationArrow", "Wps": ["Guide"]})",
     "field 'DestinationArrow.Wps': 1 entries is out of range (limit: from 2 to 2 entries)"},
    {"a destination arrow with three turning points",
     R"({"type": "DestinationArrow", "Wps": ["Guide", "Guide", "Guide"]})",
     "field 'DestinationArrow.Wps': 3 entries is out of range"},
    {"a third turning point as the current one", R"({"type": "DestinationArrow", "currentWp": 2})",
     "field 'DestinationArrow.currentWp': 2 is out of range (limit: from 0 to 1)"},
    {"a negative distance", R"({"type": "DestinationArrow", "dist": -1})",
     "field 'DestinationArrow.dist': -1 is out of range"},
    {"a flasher that swaps every frame", R"({"type": "DirArrowAnimation", "wait": 0})",
     "field 'DirArrowAnimation.wait': 0 is out of range (limit: above 0 up to 60)"},
    {"a flasher with one material", R"({"type": "DirArrowAnimation", "mats": [{}]})",
     "field 'DirArrowAnimation.mats': 1 entries is out of range (limit: from 2 to 64 entries)"},
    {"a flasher starting past its two materials", R"({"type": "DirArrowAnimation", "mat": 3})",
     "field 'DirArrowAnimation.mat': 3 is out of range (limit: from 0 to 1)"},
    {"a path line of one point",
     R"({"type": "LineRenderer"}, {"type": "lr_LineController", "points": [null]})",
     "field 'lr_LineController.points': 1 entries is out of range"},
    {"a path line under the road",
     R"({"type": "LineRenderer"}, {"type": "lr_LineController", "lift": -1})",
     "field 'lr_LineController.lift': -1 is out of range (limit: from 0 to 10)"},
    {"a close camera inside the car", R"({"type": "camPoser", "distance": 0})",
     "field 'camPoser.distance': 0 is out of range (limit: above 0 up to 50)"},
    {"a close camera under the ground", R"({"type": "camPoser", "height": -9})",
     "field 'camPoser.height': -9 is out of range (limit: from -5 to 50)"},
};

class GuidanceFieldsTest : public ::testing::TestWithParam<BadGuidance> {
 protected:
  void SetUp() override {
    // The scene text names components by type, so the types must be registered before a test loads
    // it.
    RegisterGameModules();
    Log::SetConsoleEnabled(false);
  }
  // The console switch belongs to the log, not to the fixture, so it would stay off for later
  // tests if it were not turned back on.
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Harness h;
};

TEST_P(GuidanceFieldsTest, IsRefusedWithOneLine) {
  const BadGuidance& c = GetParam();
  // The object name here must stay "Guide": the expected message below and the Wps entries in the
  // table both use it.
  const std::string scene =
      std::string(R"({"objects": [{"name": "Guide", "components": [)") + c.component + "]}]}";
  // An empty string means the refusal was as expected; otherwise the returned text shows up in the
  // failure, with the case's description after it.
  EXPECT_EQ(h.RefusalProblem(scene, std::string("bad.json: object 'Guide': ") + c.message), "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Guidance, GuidanceFieldsTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace bl::test
