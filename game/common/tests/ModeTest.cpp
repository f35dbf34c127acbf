/*
 * Checks the mode catalogue from two sides: the shipped content, loaded through Reload into the
 * shared catalogue, and small texts written here, handed to Parse with a local catalogue to fill.
 * The first side covers choosing a mode, its coins, its unlocking rule and its level paths. The
 * second changes one field of a valid entry at a time and looks for the matching error.
 * CurrentMode reads the static modeLoaded, so the test that sets it must clear it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"

namespace bl {
namespace {

class ModeCatalogueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The content folder has to be set before Reload, which reads the catalogue from it. A failed
    // ASSERT here makes gtest skip the test body, so the tests can use the catalogue without
    // checking that it loaded.
    h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
    std::string error;
    ASSERT_TRUE(ModeCatalogue::Reload(error)) << error;
  }
  Harness h;
};

// The shipped catalogue gives each mode the keys, counts and rules the game has always had.
TEST_F(ModeCatalogueTest, ShippedModesKeepTheirKeysCountsAndFallback) {
  // The choice is optional so that no choice at all and an empty name can both be tried. Either
  // one, like a name that matches no mode, falls back to One Touch.
  struct Case {
    std::optional<std::string> chosen;
    std::string mode, key;
    int count;
  } cases[] = {
      {"Career", "Career", "DrivingLevelsUnlocked", 10},
      {"Advanced", "Advanced", "AdvancedLevelsUnlocked", 20},
      {"One Touch", "One Touch", "OneTouchLevelsUnlocked", 20},
      {std::nullopt, "One Touch", "OneTouchLevelsUnlocked", 20},  // a scene opened without the menu
      {"", "One Touch", "OneTouchLevelsUnlocked", 20},
      {"career", "One Touch", "OneTouchLevelsUnlocked", 20},  // names are case-sensitive
  };
  const ModeCatalogue& c = ModeCatalogue::Get();
  for (auto& k : cases) {
    const Mode* m = c.Resolve(k.chosen);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->name, k.mode);
    EXPECT_EQ(m->progressKey, k.key);
    EXPECT_EQ(m->levelCount(), k.count);
  }
  // The testing name counts too, and catalogue order decides between the two.
  EXPECT_EQ(c.Resolve(std::string("Advanced"), "Career")->name, "Career");
  // With nothing chosen, the testing name alone picks the mode and the fallback is not used.
  EXPECT_EQ(c.Resolve(std::nullopt, "Advanced")->name, "Advanced");
  EXPECT_EQ(c.LessonMode()->name, "Career");
  // The car-escape lots are a puzzle of their own, and the mode being played when chosen.
  const Mode* escape = c.FindPuzzle("CarEscape");
  ASSERT_NE(escape, nullptr);
  EXPECT_EQ(escape->progressKey, "CarEscapeLevelsUnlocked");
  EXPECT_EQ(escape->levelCount(), 20);
  EXPECT_EQ(escape->restartedFromPause, "Car Escape Level Restarted From Pause");
  // Find looks among the driving modes only, so a puzzle has to be asked for through FindPuzzle.
  // CurrentMode covers both kinds, and the pointer comparison below shows that it returns the
  // catalogue's own entry.
  EXPECT_EQ(c.Find("CarEscape"), nullptr);
  MenuManagerStatics::modeLoaded = "CarEscape";
  EXPECT_EQ(CurrentMode(), escape);
  MenuManagerStatics::modeLoaded = "Advanced";
  EXPECT_EQ(CurrentMode()->name, "Advanced");
  // The static outlives this test; left set, it would decide the mode for whatever runs next.
  MenuManagerStatics::modeLoaded.reset();

  const Mode& career = *c.Find("Career");
  const Mode& advanced = *c.Find("Advanced");
  // The pay fits 100 coins times the level number: index 0 pays 100, index 4 pays 500 and index 19
  // pays 2000.
  EXPECT_EQ(career.LevelCoins(0), 100);
  EXPECT_EQ(career.LevelCoins(4), 500);
  EXPECT_EQ(advanced.LevelCoins(19), 2000);
  // Completing index 3 with 7 stored keeps 7; the highest open level moves the key on.
  EXPECT_EQ(career.UnlockedAfter(3, 7), 7);
  // The two rules part when the cleared index is ahead of the stored progress. With 5 stored and
  // index 9 cleared, Career moves one step to 6, while Advanced jumps to 10.
  EXPECT_EQ(career.UnlockedAfter(7, 7), 8);
  EXPECT_EQ(career.UnlockedAfter(9, 5), 6);     // stored + 1
  EXPECT_EQ(advanced.UnlockedAfter(9, 5), 10);  // index + 1
  EXPECT_EQ(advanced.UnlockedAfter(19, 19), 20);
  // A progress below 0 (set by hand) is no level cleared: the first clear makes it 1.
  EXPECT_EQ(career.UnlockedAfter(0, -5), 1);
  EXPECT_EQ(advanced.UnlockedAfter(0, -5), 1);
  // Career treats the -5 as 0 and adds one. Index 4 plays no part in the result, which is neither
  // 5 nor -4.
  EXPECT_EQ(career.UnlockedAfter(4, -5), 1);
  // After a mode's last level the next one is 0, the first again. Index 9 is the last of Career's
  // ten but not of Advanced's twenty.
  EXPECT_EQ(career.NextLevel(9), 0);
  EXPECT_EQ(advanced.NextLevel(9), 10);
  EXPECT_EQ(advanced.NextLevel(19), 0);
  // The index counts from 0, so 2 gives the third file. An index past the last level gives an
  // empty path.
  EXPECT_EQ(career.LevelPath("/c", 2), "/c/levels/career/03.json");
  EXPECT_EQ(career.LevelPath("/c", 10), "");
}

// Each mistake gives one line naming the file, the mode and the field.
TEST(ModeCatalogueParse, MistakesNameTheFileModeAndField) {
  // A smallest valid mode. Each case below swaps one piece of it, so the error can only come from
  // that piece.
  const std::string good =
      R"({"name": "M", "progressKey": "K", "unlock": "index+1", "table": "otModeBehaviours",
          "goal": "destination", "fallback": true, "levels": ["m/01.json"],
          "events": {"launched": "a", "completed": "b", "restartedAfterCompleted": "c", "restartedFromPause": "d"}})";
  // Replaces the first match only. The piece to replace must appear in the text exactly as
  // written, spaces included, or std::string::replace throws on the failed find.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return R"({"modes": [)" + s + "]}";
  };
  // A puzzle gives a count of levels where a mode has its table, goal and list of files.
  const std::string puzzle =
      R"({"name": "P", "progressKey": "PK", "unlock": "index+1", "levelsInScene": 20,
          "events": {"launched": "a", "completed": "b", "restartedAfterCompleted": "c", "restartedFromPause": "d"}})";
  // The valid mode stays beside the puzzle, so that a puzzle reusing the name M or the key K has
  // something to clash with.
  auto withPuzzle = [&](const std::string& from, const std::string& to) {
    std::string p = puzzle;
    p.replace(p.find(from), from.size(), to);
    return R"({"modes": [)" + good + R"(], "puzzles": [)" + p + "]}";
  };
  // The expected text is a fragment, found anywhere in the error. Some cases stop partway through
  // the limit's wording and leave the rest of it free.
  struct Case {
    std::string text, expect;
  } cases[] = {
      {with(R"("unlock": "index+1")", R"("unlock": "twice")"),
       "modes.json: object 'mode \"M\"': field 'unlock': unknown enum value \"twice\" (\"stored+1\" or \"index+1\")"},
      {with(R"("table": "otModeBehaviours")", R"("table": "levels")"), "object 'mode \"M\"': field 'table': "},
      {with(R"(["m/01.json"])", R"(["../../etc/passwd"])"),
       "field 'levels': value \"../../etc/passwd\" is unknown (limit: a path inside content/levels"},
      {with(R"(["m/01.json"])", "[]"), "field 'levels': count 0 is out of range (limit: from 1 to 1000)"},
      {with(R"("fallback": true)", R"("fallback": false)"),
       "object '(top)': field 'modes': count 0 of \"fallback\" modes is out of range (limit: exactly 1)"},
      {with(R"("goal": "destination")", R"("goal": "destination", "colour": 3)"),
       "object 'mode \"M\"': field 'colour': unknown field"},
      {with(R"("progressKey": "K")", R"("progressKey": 7)"), "field 'progressKey': expected a string"},
      {R"({"modes": [ // a comment is fine
           )" + good + R"(,])", "malformed JSON"},
      // A puzzle keeps its levels in its own scene: a count, no files, and its own name.
      {withPuzzle(R"("levelsInScene": 20)", R"("levelsInScene": 0)"),
       "object 'puzzle \"P\"': field 'levelsInScene': value 0 is out of range (limit: from 1 to 1000)"},
      {withPuzzle(R"("levelsInScene": 20)", R"("levels": ["m/01.json"])"),
       "object 'puzzle \"P\"': field 'levels': unknown field"},
      {withPuzzle(R"("name": "P")", R"("name": "M")"), "object 'puzzle \"M\"': field 'name': value \"M\" is used twice"},
      {withPuzzle(R"("unlock": "index+1", )", ""), "object 'puzzle \"P\"': field 'unlock': missing"},
      // Names and keys that would reach what another mode, or the game, keeps.
      {withPuzzle(R"("progressKey": "PK")", R"("progressKey": "K")"),
       "object 'puzzle \"P\"': field 'progressKey': value \"K\" is used twice (also by \"M\")"},
      {with(R"("progressKey": "K")", R"("progressKey": "coins")"),
       "object 'mode \"M\"': field 'progressKey': value \"coins\" is out of range (limit: a key of the saved progress"},
      {with(R"("progressKey": "K")", R"("progressKey": "UnlockedCar3")"), "field 'progressKey': value \"UnlockedCar3\" is out"},
      {R"({"modes": [)" + good + R"(], "mode": []})", "object '(top)': field 'mode': unknown field"},
      {with(R"("name": "M")", R"("name": "Menu")"),
       "object 'mode \"Menu\"': field 'name': value \"Menu\" is out of range (limit: the name of a mode's own scene"},
      {withPuzzle(R"("name": "P")", R"("name": "Start")"), "object 'puzzle \"Start\"': field 'name': value \"Start\" is out"},
  };
  for (auto& c : cases) {
    // A fresh catalogue and error for each case, so that a message left by an earlier one cannot
    // satisfy the search.
    ModeCatalogue out;
    std::string error;
    EXPECT_FALSE(ModeCatalogue::Parse(c.text, "content/modes.json", out, error)) << c.expect;
    EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  ModeCatalogue out;
  std::string error;
  // Both comment styles are accepted, between entries and inside them, and leave the values as
  // they were.
  ASSERT_TRUE(ModeCatalogue::Parse("// modes\n" + with("\"M\"", "\"M\" /* named */"), "m.json", out, error)) << error;
  EXPECT_EQ(out.modes().at(0).levelCount(), 1);
  // Swapping the name for itself changes nothing; the call serves only to wrap the valid puzzle in
  // a whole catalogue.
  ASSERT_TRUE(ModeCatalogue::Parse(withPuzzle("\"P\"", "\"P\""), "m.json", out, error)) << error;
  ASSERT_EQ(out.puzzles().size(), 1u);
  EXPECT_EQ(out.FindPuzzle("P")->levelCount(), 20);
  EXPECT_EQ(out.FindPuzzle("P")->LevelPath("/c", 0), "") << "no level files";
  EXPECT_EQ(out.Find("P"), nullptr) << "a puzzle is no driving mode";
}

}  // namespace
}  // namespace bl
