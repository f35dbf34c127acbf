/*
 * Feeds scene JSON with bad menu values to the loader and checks that it is refused with the
 * expected message. A table of single components drives the parameterised test, which wraps an
 * entry in a one-object scene. The level grid has its own test, with Grid producing the JSON text,
 * and ends on a valid grid that must load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Menu fields with a limit of their own: each out-of-range value is refused at load with
// one line naming the file, the object, the field, the value and the limit.
struct BadField {
  // Shown when a check fails, and also turned into the test's name, so two entries should not
  // share the same text.
  const char* what;
  const char* component;  // one component object, JSON
  // Starts after the file and object name, which the test puts in front.
  const char* message;
};

// The crossed-limit check also applies to defaults: the last entry sets just upLimit to -20, and
// it is compared with a downLimit of -10 that the JSON never mentions.
const BadField kCases[] = {
    {"a car's speed bar above full",
     R"({"type": "MenuManager", "specsInfoClassObj": [{"speedVal": 1.2}]})",
     "field 'MenuManager.specsInfoClassObj[0].speedVal': 1.2 is out of range (limit: from 0 to 1)"},
    {"a loading bar that never fills", R"({"type": "LoadingBarFill", "speed": 0})",
     "field 'LoadingBarFill.speed': 0 is out of range (limit: from 1 to 1000)"},
    {"a slide that overshoots", R"({"type": "UI_SlideIn", "smooth": 1.5})",
     "field 'UI_SlideIn.smooth': 1.5 is out of range (limit: from 0 to 1)"},
    {"an animation of negative length", R"({"type": "UIAnimator", "scaleTime": -0.4})",
     "field 'UIAnimator.scaleTime': -0.4 is out of range (limit: from 0 to 3600)"},
    {"a pitch past straight up", R"({"type": "rotate_around_object", "upLimit": 120})",
     "field 'rotate_around_object.upLimit': 120 is out of range (limit: from -90 to 90)"},
    {"crossed pitch limits", R"({"type": "rotate_around_object", "downLimit": 30, "upLimit": 10})",
     "field 'rotate_around_object.upLimit': 10 is below downLimit 30 (limit: at least downLimit)"},
    {"a default lower limit above the upper one",
     R"({"type": "rotate_around_object", "upLimit": -20})",
     "field 'rotate_around_object.upLimit': -20 is below downLimit -10"},
};

class MenuContentChecksTest : public ::testing::TestWithParam<BadField> {
 protected:
  void SetUp() override {
    RegisterGameModules();
    // Refusals are expected here, so console logging is off during the test. The switch is static,
    // hence TearDown turns it back on for later tests.
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Harness h;
};

TEST_P(MenuContentChecksTest, IsRefusedWithOneLine) {
  const BadField& c = GetParam();
  // The object must be called Thing, since the expected message names it.
  const std::string scene =
      std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
  EXPECT_EQ(h.RefusalProblem(scene, std::string("bad.json: object 'Thing': ") + c.message), "")
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuContentChecksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadField>& i) { return Harness::CaseName(i.param.what); });

// Numbers are passed as JSON text, so values too big for an int or a float reach the loader
// unchanged. The cell is an object of its own and can be another grid.
std::string Grid(const std::string& columns, const std::string& first,
                 const std::string& cell = R"({"name": "C"})") {
  return R"({"levelGrid": {"modes": "drives", "columns": )" + columns + R"(, "first": )" + first +
         R"(, "step": [100, -100], "grid": {"name": "Grid"}, "cell": )" + cell + "}}";
}

// The level grid's numbers come from the menu scene: each mistake is one line naming the
// scene, where the grid was asked for and the value with its limit.
TEST_F(MenuContentChecksTest, LevelGridMistakesAreRefused) {
  // This test uses the parameterised fixture through TEST_F, so it has no parameter and must not
  // call GetParam(). Each pass wraps the text so far as the cell of a new grid: the text grows by
  // a fixed amount while the objects multiply by 20, reaching 3,200,000 against a limit of 100000.
  std::string nested = R"({"name": "C"})";
  for (int i = 0; i < 5; ++i) nested = Grid("5", "[0, 0]", nested);  // 20^5 cells from 600 bytes
  const struct {
    std::string grid;
    const char* message;
  } cases[] = {
      {Grid("4294967296", "[0, 0]"),
       "object '(levelGrid)': field 'levelGrid': levelGrid: columns: 4294967296 is out of range "
       "(limit: from 1 to 1000)"},
      {Grid("5", "[1e308, 0]"),
       "field 'levelGrid': levelGrid: first: 1e+308 is out of range (limit: from -100000 to "
       "100000)"},
      {Grid("0", "[0, 0]"), "levelGrid: needs \"modes\""},
      {nested, "more than 100000 objects in one load"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(h.RefusalProblem(R"({"objects": [)" + c.grid + "]}", c.message), "");
  }
  // The same helper with values in range must load, which shows that the grid text itself is
  // acceptable.
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [)" + Grid("5", "[-200, 100]") + "]}"));
  EXPECT_NE(h.Find("Grid/C"), nullptr);
}

}  // namespace
}  // namespace bl::test
