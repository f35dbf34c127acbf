/*
 * Tests the reader of the car body file from both ends: the shipped JSON must read in full, and
 * broken variants of one small valid body must each be refused with a precise message. Body, File
 * and Replace build those variants as text, so each case differs from valid input by one visible
 * edit. The shipped file goes through ReadCarBodies as parsed data, the variants through
 * ParseCarBodies as raw text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneLoader.h"
#include "game/art/CarBodies.h"

namespace bl {
namespace {

// One body with every field, as tools/content/cars.py writes them.
std::string Body(const std::string& name = R"("car_body_0")", const std::string& extra = "") {
  // The name is pasted in as raw JSON, quotes included, so a case can pass a bare 7 to get a wrong
  // type. Extra text lands just before the closing brace and so has to start with a comma.
  return R"({"name": )" + name + R"(, "sill": 0.18, "wheelRadius": 0.29,
      "hull": [[1.85, 0.56, 0.67], [1.5, 0.76, 0.82], [-1.85, 0.54, 0.71]],
      "cabin": [[1.07, 0.86, 0.73], [-1.45, 1.48, 0.57]], "codes": ["gg"],
      "arches": [[1.2, 0.35], [-1.2, 0.35]], "boxes": [["trim", [0, 0.3, 1.83], [1.54, 0.2, 0.16]]],
      "anchors": {"roofMount": true})" +
         extra + "}";
}
std::string File(const std::string& bodies) { return R"({"bodies": [)" + bodies + "]}"; }
// Changes the first occurrence only. If the text is not found, std::string::replace throws, so an
// edit that no longer matches Body fails the test instead of quietly trying valid input.
std::string Replace(std::string s, const std::string& what, const std::string& with) {
  s.replace(s.find(what), what.size(), with);
  return s;
}

TEST(CarBodies, TheShippedBodiesAllRead) {
  DataValue root;
  std::string error;
  const std::string path = std::string(BAYLINE_CONTENT_DIR) + "/meshes/car_bodies.json";
  ASSERT_TRUE(SceneLoader::ReadFile(path, root, error)) << error;
  std::vector<CarBody> bodies;
  ASSERT_TRUE(ReadCarBodies(root, path, bodies, error)) << error;
  EXPECT_EQ(bodies.size(), 12u);
  EXPECT_EQ(bodies.front().name, "car_body_0");
}

// Every mistake refuses the file with one line naming the body, the field, the value and
// its limit; nothing of the file is taken.
TEST(CarBodies, MistakesAreRefusedWithOneLine) {
  // Neighbouring cases pin down which check speaks first. 1e308 does not fit a float and is
  // reported for the whole point hull[1], while 12 fits but breaks the limit of 10 and is reported
  // as hull[1][0]. The swapped hull runs 1.85, -1.85, 1.5, so its third z rises where it may only
  // fall. In the last case the body lacks nearly every field, yet the unknown top-level field is
  // what gets reported.
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {File(Replace(Body(), "[1.5, 0.76", "[1e308, 0.76")),
       R"(object 'body "car_body_0"': field 'hull[1]': value 1e+308 is out of range (limit: 3.40282e+38 either way))"},
      {File(Replace(Body(), "[1.5, 0.76", "[12, 0.76")),
       R"(object 'body "car_body_0"': field 'hull[1][0]': value 12 is out of range (limit: from -10 to 10))"},
      {File(Replace(Body(), R"("wheelRadius": 0.29)", R"("wheelRadius": 0)")),
       R"(object 'body "car_body_0"': field 'wheelRadius': value 0 is out of range (limit: above 0 up to 10))"},
      {File(Replace(Body(), "[1.2, 0.35]", "[1.2, -0.35]")),
       "field 'arches': value -0.35 is out of range (limit: an arch's radius, above 0)"},
      {File(Replace(Body(), "[1.85, 0.56, 0.67], [1.5, 0.76, 0.82], ", "")),
       "field 'hull': count 1 is out of range (limit: at least 2)"},
      {File(Replace(Body(), "[1.5, 0.76, 0.82], [-1.85", "[-1.85, 0.76, 0.82], [1.5")),
       "field 'hull': value 1.5 is out of range (limit: at most -1.85, the z of hull[1] before it)"},
      {File(Replace(Body(), R"(["trim",)", R"(["gold",)")),
       R"(field 'boxes[0][0]': value "gold" is unknown (limit: a colour name such as "paint")"},
      {File(Replace(Body(), R"(["gg"])", R"(["gx"])")),
       R"(field 'codes': value "gx" is unknown (limit: "gg", "gp", "pg" or "pp")"},
      {File(Body() + ", " + Body()), R"(object 'body "car_body_0"': field 'name': value "car_body_0" is used twice)"},
      {File(Body() + ", " + Body("7")), "object 'body 2': field 'name': expected a string"},
      {File(Body(R"("car_body_0")", R"(, "wheelradius": 0.3)")), "field 'wheelradius': unknown field"},
      {File(""), "object '(top)': field 'bodies': count 0 is out of range (limit: at least 1)"},
      {R"({"bodies": [{"name": "a"}], "extra": 1})", "object '(top)': field 'extra': unknown field"},
  };
  for (const auto& c : cases) {
    // Starts with one element so that the size check below notices both a cleared list and an
    // appended body.
    std::vector<CarBody> bodies{CarBody{}};
    std::string error;
    EXPECT_FALSE(ParseCarBodies(c.text, "car_bodies.json", bodies, error)) << c.message;
    // rfind with position 0 matches only at the start, so the line has to open with the file name.
    EXPECT_EQ(error.rfind("car_bodies.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.message), std::string::npos)
        << "want: " << c.message << "\n got: " << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(bodies.size(), 1u) << "nothing taken";
  }
}

}  // namespace
}  // namespace bl
