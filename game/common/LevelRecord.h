#pragma once
#include <string>
#include <string_view>

namespace bl {

// The game's levels as the second level grid and the chapter panel show them:
//   set 1 = "Career" 1-10, set 2 = "Advanced" 1-10, set 3 = "Advanced" 11-20,
//   set 4 = "One Touch" 1-10, set 5 = "One Touch" 11-20;
//   chapter levels 1-10 = "Career" 1-10, 11-30 = "Advanced" 1-20, 31-40 = "One Touch" 1-10.
// Chapter 1 (levels 1 to 20) is the driving-licence test.
struct LevelPlace {
  int set = 0;           // 1 to 5; 0 when the level is in no set
  int numberInSet = 0;   // counted from 1
  int chapterLevel = 0;  // 1 to 40; 0 when the level is on no chapter
};

struct LevelRef {
  std::string mode;
  int index = 0;  // zero-based within the mode
};

namespace levelmap {
// The modes the sets and chapters are made of, by their catalogue names, and the
// car-escape lots, the catalogue's puzzle played in its own scene.
inline constexpr std::string_view kCareer = "Career";
inline constexpr std::string_view kAdvanced = "Advanced";
inline constexpr std::string_view kOneTouch = "One Touch";
inline constexpr std::string_view kCarEscape = "CarEscape";
inline constexpr int kCarEscapeLots = 20;
inline constexpr int kSets = 5;
inline constexpr int kLevelsPerSet = 10;
inline constexpr int kChapterLevels = 40;
inline constexpr int kLicenseLevels = 20;  // chapter 1
inline constexpr int kLicensePass = 4000;

LevelPlace PlaceOf(std::string_view mode, int index);
// The level that number `number` (from 1) of set `set` opens; false when there is none.
bool LevelOfSet(int set, int number, LevelRef& out);
// The level that chapter level `n` (1 to 40) opens; false when there is none.
bool LevelOfChapter(int n, LevelRef& out);
}  // namespace levelmap

// Stars of a driven level: 3 for a clean drive within par; a slow drive (over par, and
// again over twice par) and hits (any, and again more than two) each cost one; never
// fewer than 1. A par of 0 or less does not count the time.
int DriveStars(double seconds, double par, int hits);
// Stars of a car-escape lot: 3 at the fewest possible moves, 2 within a few more, else 1.
int EscapeStars(int moves, int minimum);
// Licence points of one licence-test level by its best stars: twenty levels at two stars
// or better reach the pass mark; one-star driving does not.
int LicensePoints(int stars);

// Whether level `index` of `mode` (a driving mode or a puzzle of the catalogue) may be
// played: it is open in its own mode, whose progress key counts the levels completed and so
// names the highest open index. Every screen that opens levels asks this.
bool LevelIsOpen(std::string_view mode, int index);
// Whether the level has been cleared: it has earned stars (its set's star key, or a lot's).
bool LevelIsCleared(std::string_view mode, int index);

// Sets each set's completed-level count to the number of its levels cleared (those with
// stars). Saves from before kept the highest level number cleared there; reading them
// again through this brings them to the count.
void RecountClearedSets();

// Writes what clearing level `index` of `mode` with `stars` earns: its set's completed-level
// count (how many of its levels are cleared) and its star key (best kept), its chapter tick ("Clear") and "Chapter", the licence
// test's "LevelCompleted" and "LicenseScore"; for a car-escape lot its own star key.
void RecordClearedLevel(std::string_view mode, int index, int stars);

}  // namespace bl
