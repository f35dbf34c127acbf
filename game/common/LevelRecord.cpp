/*
 * Translates a level between its mode and index, its set and its chapter number, and turns a
 * finished level into saved stars, counts and licence points. Two range tables drive the
 * translation in both directions. Recording stores the best stars and the chapter tick first,
 * because the set counts and licence totals are worked out by reading those keys back. No result
 * is cached here: each query reads PlayerPrefs again.
 */
#include "game/common/LevelRecord.h"

#include <algorithm>

#include "engine/store/PlayerPrefs.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"

namespace bl {
namespace levelmap {
namespace {

struct SetRange {
  std::string_view mode;
  int first;  // zero-based index of the set's first level
};
// Entry s describes set s + 1, in the same order as the star prefixes and completed-count keys,
// which are indexed by the same number.
constexpr SetRange kSetRanges[kSets] = {
    {levelmap::kCareer, 0}, {levelmap::kAdvanced, 0}, {levelmap::kAdvanced, 10},
    {levelmap::kOneTouch, 0}, {levelmap::kOneTouch, 10}};

struct ChapterRange {
  int firstLevel;  // chapter level number of the range's first level
  std::string_view mode;
  int first;
  int count;
};
constexpr ChapterRange kChapterRanges[] = {
    {1, levelmap::kCareer, 0, 10}, {11, levelmap::kAdvanced, 0, 20}, {31, levelmap::kOneTouch, 0, 10}};

}  // namespace

// "Advanced" index 12 lies in the range starting at 10, so it is set 3, number 3, and chapter
// level 11 + 12 = 23. Ranges of one mode do not overlap, so at most one entry of each table
// matches.
LevelPlace PlaceOf(std::string_view mode, int index) {
  LevelPlace p;
  for (int s = 0; s < kSets; ++s) {
    const SetRange& r = kSetRanges[s];
    if (r.mode == mode && index >= r.first && index < r.first + kLevelsPerSet) {
      p.set = s + 1;
      p.numberInSet = index - r.first + 1;
    }
  }
  for (const ChapterRange& c : kChapterRanges) {
    if (c.mode == mode && index >= c.first && index < c.first + c.count) {
      p.chapterLevel = c.firstLevel + index - c.first;
    }
  }
  return p;
}

bool LevelOfSet(int set, int number, LevelRef& out) {
  // Both numbers count from 1, and the check keeps set - 1 inside the table; on false `out` is
  // left as it was.
  if (set < 1 || set > kSets || number < 1 || number > kLevelsPerSet) return false;
  out.mode = std::string(kSetRanges[set - 1].mode);
  out.index = kSetRanges[set - 1].first + number - 1;
  return true;
}

// Chapter level 23 falls in the range starting at 11, giving "Advanced" index 0 + 23 - 11 = 12.
bool LevelOfChapter(int n, LevelRef& out) {
  for (const ChapterRange& c : kChapterRanges) {
    if (n >= c.firstLevel && n < c.firstLevel + c.count) {
      out.mode = std::string(c.mode);
      out.index = c.first + n - c.firstLevel;
      return true;
    }
  }
  return false;
}

}  // namespace levelmap

// With par 60, a drive of 130 s costs two stars and one hit a third; the 0 left is raised to 1.
int DriveStars(double seconds, double par, int hits) {
  int stars = 3;
  if (par > 0 && seconds > par) --stars;
  if (par > 0 && seconds > 2 * par) --stars;
  if (hits > 0) --stars;
  if (hits > 2) --stars;
  return std::max(1, stars);
}

int EscapeStars(int moves, int minimum) {
  if (moves <= minimum) return 3;
  // The margin is half the minimum but at least 2: a minimum of 10 gives two stars up to 15 moves,
  // a minimum of 3 up to 5.
  if (moves <= minimum + std::max(2, minimum / 2)) return 2;
  return 1;
}

int LicensePoints(int stars) {
  switch (stars) {
    case 1: return 100;
    case 2: return 200;
    case 3: return 250;
    default: return 0;
  }
}

namespace {

// Star keys hold 1 to 3; anything else has earned nothing yet.
int StoredStars(const std::string& key) {
  const int s = PlayerPrefs::GetInt(key);
  return s >= 1 && s <= 3 ? s : 0;
}

// A stored value outside 1 to 3 reads as 0, so any earned stars replace it.
void KeepBest(const std::string& key, int stars) {
  if (stars > StoredStars(key)) PlayerPrefs::SetInt(key, stars);
}

void SetIfChanged(std::string_view key, int value) {
  if (PlayerPrefs::GetInt(key) != value) PlayerPrefs::SetInt(key, value);
}

// Empty for a level in no set, which callers must expect. Star keys count from 0, hence
// numberInSet - 1.
std::string StarKeyOf(const LevelRef& level) {
  const LevelPlace p = levelmap::PlaceOf(level.mode, level.index);
  if (p.set == 0) return {};
  return keys::LevelStars(keys::kLevelSetPrefixes[p.set - 1], p.numberInSet - 1);
}

// The licence test is chapter 1: its ticks and the points of its levels' best stars.
void UpdateLicense() {
  int completed = 0, score = 0;
  for (int n = 1; n <= levelmap::kLicenseLevels; ++n) {
    // The tick alone decides completion; a ticked level without valid stars counts as completed
    // but adds 0 points.
    if (PlayerPrefs::GetString(keys::LevelClear(n)) != "Clear") continue;
    ++completed;
    LevelRef level;
    if (levelmap::LevelOfChapter(n, level)) score += LicensePoints(StoredStars(StarKeyOf(level)));
  }
  SetIfChanged(keys::LevelCompleted, completed);
  SetIfChanged(keys::LicenseScore, score);
}

}  // namespace

bool LevelIsOpen(std::string_view mode, int index) {
  const ModeCatalogue& c = ModeCatalogue::Get();
  const Mode* m = c.Find(mode);
  if (!m) m = c.FindPuzzle(mode);
  if (!m || index < 0 || index >= m->levelCount()) return false;
  // Stored progress 3 opens indexes 0 to 3: three levels completed and the next one.
  return index <= PlayerPrefs::GetInt(m->progressKey);
}

bool LevelIsCleared(std::string_view mode, int index) {
  if (mode == levelmap::kCarEscape) {
    return index >= 0 && index < levelmap::kCarEscapeLots &&
           StoredStars(keys::LevelStars(keys::CarEscapeLevel, index)) > 0;
  }
  const std::string key = StarKeyOf({std::string(mode), index});
  return !key.empty() && StoredStars(key) > 0;
}

void RecountClearedSets() {
  for (int s = 0; s < levelmap::kSets; ++s) {
    int cleared = 0;
    for (int i = 0; i < levelmap::kLevelsPerSet; ++i) {
      if (StoredStars(keys::LevelStars(keys::kLevelSetPrefixes[s], i)) > 0) ++cleared;
    }
    SetIfChanged(keys::kLevelSetCompletedKeys[s], cleared);
  }
}

void RecordClearedLevel(std::string_view mode, int index, int stars) {
  stars = std::clamp(stars, 1, 3);
  if (mode == levelmap::kCarEscape) {
    if (index >= 0 && index < levelmap::kCarEscapeLots)
      KeepBest(keys::LevelStars(keys::CarEscapeLevel, index), stars);
    return;
  }
  const LevelPlace p = levelmap::PlaceOf(mode, index);
  if (p.set != 0) {
    KeepBest(keys::LevelStars(keys::kLevelSetPrefixes[p.set - 1], p.numberInSet - 1), stars);
    // Follows KeepBest so that the new stars are in the count.
    RecountClearedSets();
  }
  // "One Touch" indexes 10 to 19 belong to a set but to no chapter, so they get stars and no tick.
  if (p.chapterLevel != 0) {
    const std::string tick = keys::LevelClear(p.chapterLevel);
    if (PlayerPrefs::GetString(tick) != "Clear") PlayerPrefs::SetString(tick, "Clear");
    // The chapter panel opens where the player last drove.
    SetIfChanged(keys::Chapter, p.chapterLevel <= 20 ? 1 : p.chapterLevel <= 30 ? 2 : 3);
  }
  // Needs both the stars and the tick written above, since it totals the licence levels from the
  // store.
  UpdateLicense();
}

}  // namespace bl
