#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FieldCheckTable.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Menu fields with a limit of their own: each out-of-range value is refused at load with
// one line naming the file, the object, the field, the value and the limit.
const FieldCase kCases[] = {
    OnThing("a car's speed bar above full",
     R"({"type": "MenuManager", "specsInfoClassObj": [{"speedVal": 1.2}]})",
     "field 'MenuManager.specsInfoClassObj[0].speedVal': value 1.2 is out of range (limit: from 0 to 1)"),
    OnThing("a loading bar that never fills", R"({"type": "LoadingBarFill", "speed": 0})",
     "field 'LoadingBarFill.speed': value 0 is out of range (limit: from 1 to 1000)"),
    OnThing("a slide that overshoots", R"({"type": "UI_SlideIn", "smooth": 1.5})",
     "field 'UI_SlideIn.smooth': value 1.5 is out of range (limit: from 0 to 1)"),
    OnThing("an animation of negative length", R"({"type": "UIAnimator", "scaleTime": -0.4})",
     "field 'UIAnimator.scaleTime': value -0.4 is out of range (limit: from 0 to 3600)"),
    OnThing("a pitch past straight up", R"({"type": "rotate_around_object", "upLimit": 120})",
     "field 'rotate_around_object.upLimit': value 120 is out of range (limit: from -90 to 90)"),
    OnThing("crossed pitch limits", R"({"type": "rotate_around_object", "downLimit": 30, "upLimit": 10})",
     "field 'rotate_around_object.upLimit': value 10 is out of range (limit: at least downLimit, 30)"),
    OnThing("a default lower limit above the upper one",
     R"({"type": "rotate_around_object", "upLimit": -20})",
     "field 'rotate_around_object.upLimit': value -20 is out of range (limit: at least downLimit, -10)"),
};

BL_FIELD_CHECK_TABLE(MenuContentChecksTest, RegisterGameModules, kCases);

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
