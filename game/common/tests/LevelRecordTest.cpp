/*
 * Checks how grid sets and chapter levels map onto mode levels, how stars are given, and what
 * clearing a level stores. The mapping is tried on a fixed table first and then against the
 * shipped catalogue, so that a change to either the mapping or the content shows up. The store
 * tests clear levels through RecordClearedLevel and read the saved keys back. Their steps build on
 * each other: each count or score expected includes what the earlier calls in the same test
 * stored.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/common/LevelRecord.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"

namespace bl {
namespace {

// Indexes count from 0, while sets, numbers and chapter levels count from 1, with 0 for none.
// Advanced index 19 lies in the mode's second ten, so it is set 3, number 10, and chapter level
// 30. One Touch index 12 is set 5, number 3, with no chapter level. Career index 10 is past that
// mode's ten levels and maps to nothing.
TEST(LevelRecord, SetsAndChaptersMapOntoTheModesBothWays) {
  struct Case {
    std::string_view mode;
    int index, set, number, chapter;
  } cases[] = {
      {levelmap::kCareer, 0, 1, 1, 1},      {levelmap::kCareer, 9, 1, 10, 10},
      {levelmap::kAdvanced, 0, 2, 1, 11},   {levelmap::kAdvanced, 10, 3, 1, 21},
      {levelmap::kAdvanced, 19, 3, 10, 30}, {levelmap::kOneTouch, 3, 4, 4, 34},
      {levelmap::kOneTouch, 12, 5, 3, 0},   {levelmap::kCareer, 10, 0, 0, 0},
      {levelmap::kCarEscape, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.index));
    LevelPlace p = levelmap::PlaceOf(c.mode, c.index);
    EXPECT_EQ(p.set, c.set);
    EXPECT_EQ(p.numberInSet, c.number);
    EXPECT_EQ(p.chapterLevel, c.chapter);
    LevelRef back;
    // A place of 0 has no way back, so the reverse lookup runs only where the table gives a set or
    // a chapter.
    if (c.set) {
      ASSERT_TRUE(levelmap::LevelOfSet(c.set, c.number, back));
      EXPECT_EQ(back.mode, c.mode);
      EXPECT_EQ(back.index, c.index);
    }
    if (c.chapter) {
      ASSERT_TRUE(levelmap::LevelOfChapter(c.chapter, back));
      EXPECT_EQ(back.mode, c.mode);
      EXPECT_EQ(back.index, c.index);
    }
  }
  LevelRef none;
  // Values just outside the ranges: sets run from 1 to 5, numbers in a set from 1 to 10, chapter
  // levels from 1 to 40.
  EXPECT_FALSE(levelmap::LevelOfSet(0, 1, none));
  EXPECT_FALSE(levelmap::LevelOfSet(6, 1, none));
  EXPECT_FALSE(levelmap::LevelOfSet(2, 11, none));
  EXPECT_FALSE(levelmap::LevelOfChapter(0, none));
  EXPECT_FALSE(levelmap::LevelOfChapter(41, none));
}

// Against the shipped catalogue: every button of the grid and of the chapter panel opens a
// real level, no two chapter buttons the same one, and the grid reaches every level of every
// mode (the chapters hold 40 of them; One Touch 11-20 are on the grid only).
TEST(LevelRecord, EveryGridAndChapterButtonOpensARealLevelAndTheGridReachesThemAll) {
  Harness h;
  h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  std::string error;
  ASSERT_TRUE(ModeCatalogue::Reload(error)) << error;
  const ModeCatalogue& catalogue = ModeCatalogue::Get();
  auto real = [&](const LevelRef& l) {
    const Mode* m = catalogue.Find(l.mode);
    return m && l.index >= 0 && l.index < m->levelCount();
  };
  std::set<std::pair<std::string, int>> onGrid, onChapters;
  for (int set = 1; set <= levelmap::kSets; ++set) {
    for (int n = 1; n <= levelmap::kLevelsPerSet; ++n) {
      LevelRef l;
      ASSERT_TRUE(levelmap::LevelOfSet(set, n, l)) << set << " " << n;
      EXPECT_TRUE(real(l)) << "set " << set << " level " << n;
      // The insert reports false when the pair is already in the set, which is how two buttons
      // opening the same level are caught.
      EXPECT_TRUE(onGrid.insert({l.mode, l.index}).second) << "set " << set << " level " << n << " twice";
    }
  }
  for (int n = 1; n <= levelmap::kChapterLevels; ++n) {
    LevelRef l;
    ASSERT_TRUE(levelmap::LevelOfChapter(n, l)) << n;
    EXPECT_TRUE(real(l)) << "chapter level " << n;
    EXPECT_TRUE(onChapters.insert({l.mode, l.index}).second) << "chapter level " << n << " twice";
  }
  // The other direction, from the catalogue to the grid: a level added to a mode without a place
  // on the grid fails here, though every button still opens a real level.
  for (const Mode& m : catalogue.modes()) {
    for (int i = 0; i < m.levelCount(); ++i) {
      EXPECT_TRUE(onGrid.count({m.name, i})) << m.name << " " << i + 1 << " is on no set of the grid";
    }
  }
  // The car-escape lots have no place in the sets, so the walk above misses them; their number is
  // held to the constant instead.
  ASSERT_NE(catalogue.FindPuzzle(levelmap::kCarEscape), nullptr);
  EXPECT_EQ(catalogue.FindPuzzle(levelmap::kCarEscape)->levelCount(), levelmap::kCarEscapeLots);
}

TEST(LevelRecord, StarsByTimeAgainstParHitsAndMoves) {
  // Exactly on par (40 s against 40) still earns three stars, one second over costs a star, and 81
  // s, more than twice par, leaves one. A single hit costs a star as well, so 50 s with one hit
  // leaves one. One star is the least, even with nine hits. With a par of 0 time costs nothing, as
  // the 500 s row shows.
  struct Case {
    double seconds, par;
    int hits, stars;
  } drives[] = {
      {30, 40, 0, 3}, {40, 40, 0, 3}, {41, 40, 0, 2}, {81, 40, 0, 1}, {30, 40, 1, 2},
      {30, 40, 3, 1}, {50, 40, 1, 1}, {500, 0, 0, 3}, {90, 40, 9, 1},
  };
  for (const Case& c : drives) {
    EXPECT_EQ(DriveStars(c.seconds, c.par, c.hits), c.stars)
        << c.seconds << " s against " << c.par << " with " << c.hits << " hits";
  }
  // The allowance for two stars grows with the second argument: 7 against 5 keeps them and 8 does
  // not, while 15 against 12, also three over, still does.
  EXPECT_EQ(EscapeStars(5, 5), 3);
  EXPECT_EQ(EscapeStars(7, 5), 2);
  EXPECT_EQ(EscapeStars(8, 5), 1);
  EXPECT_EQ(EscapeStars(15, 12), 2);
  EXPECT_EQ(EscapeStars(19, 12), 1);
}

// Gives each test its own Harness. The tests count on an empty store at the start: the first clear
// below must read as 1.
class LevelRecordStore : public ::testing::Test {
 protected:
  Harness h;
};

TEST_F(LevelRecordStore, ClearingWritesSetCountStarsTickAndReplayKeepsTheBest) {
  RecordClearedLevel(levelmap::kAdvanced, 19, 2);  // set 3, number 10, alone
  EXPECT_EQ(PlayerPrefs::GetInt("BasicMode3CompletedLevel"), 1) << "one level cleared, not ten";
  RecordClearedLevel(levelmap::kAdvanced, 12, 2);  // set 3, number 3; chapter level 23
  EXPECT_EQ(PlayerPrefs::GetInt("BasicMode3CompletedLevel"), 2);
  // Star keys count from 0 within the set, so number 3 is stored under Level2. The chapter tick
  // counts from 1 across all chapters, hence Level23.
  EXPECT_EQ(PlayerPrefs::GetInt("BasicMode3Level2Stars"), 2);
  EXPECT_EQ(PlayerPrefs::GetString("Level23"), "Clear");

  RecordClearedLevel(levelmap::kAdvanced, 12, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("BasicMode3Level2Stars"), 2) << "a worse replay keeps the best";
  RecordClearedLevel(levelmap::kAdvanced, 12, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("BasicMode3Level2Stars"), 3);
  RecordClearedLevel(levelmap::kAdvanced, 12, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("BasicMode3CompletedLevel"), 2) << "a replay counts once";
  // Number 1 of set 3, not cleared before, so the count moves from 2 to 3. It also ticks chapter
  // level 21.
  RecordClearedLevel(levelmap::kAdvanced, 10, 3);
  EXPECT_EQ(PlayerPrefs::GetInt("BasicMode3CompletedLevel"), 3);

  RecordClearedLevel(levelmap::kOneTouch, 15, 3);  // set 5 only: no chapter holds it
  EXPECT_EQ(PlayerPrefs::GetInt("DrivingCompletedLevel"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("DrivingModeLevel5Stars"), 3);
  // Ticks 23, 21 and 30 come from Advanced indexes 12, 10 and 19. All others must still be unset,
  // which also shows that One Touch 15 ticked no chapter.
  for (int n = 1; n <= 40; ++n) {
    if (n != 23 && n != 21 && n != 30) {
      EXPECT_EQ(PlayerPrefs::GetString(keys::LevelClear(n)), "") << n;
    }
  }

  RecordClearedLevel(levelmap::kCarEscape, 4, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("CarEscapeLevel4Stars"), 2);
}

// The twenty are the ten Career levels and the first ten Advanced ones, which are sets 1 and 2.
TEST_F(LevelRecordStore, LicenceNeedsTheTwentyTestLevelsDrivenWell) {
  // One-star driving of all twenty falls short.
  for (int i = 0; i < 10; ++i) RecordClearedLevel(levelmap::kCareer, i, 1);
  for (int i = 0; i < 10; ++i) RecordClearedLevel(levelmap::kAdvanced, i, 1);
  // One star in each of the twenty comes to 2000, or 100 a level.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelCompleted), 20);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::LicenseScore), 2000);
  // Driven again well, nineteen are not enough; the twentieth reaches the pass mark.
  for (int i = 0; i < 10; ++i) RecordClearedLevel(levelmap::kCareer, i, 2);
  for (int i = 0; i < 9; ++i) RecordClearedLevel(levelmap::kAdvanced, i, 2);
  // Here nineteen levels hold two stars and one still holds a single star. Raising that last one
  // lands exactly on the pass mark, so two stars throughout is just enough.
  EXPECT_LT(PlayerPrefs::GetInt(keys::LicenseScore), levelmap::kLicensePass);
  RecordClearedLevel(levelmap::kAdvanced, 9, 2);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::LicenseScore), levelmap::kLicensePass);
  // Levels beyond the test add ticks but never push the count past 20.
  RecordClearedLevel(levelmap::kAdvanced, 15, 3);
  RecordClearedLevel(levelmap::kOneTouch, 0, 3);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::LevelCompleted), 20);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::LicenseScore), levelmap::kLicensePass);
}

}  // namespace
}  // namespace bl
