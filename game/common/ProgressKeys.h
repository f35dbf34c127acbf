#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bl {

// Every key of the progress store. Absent integer keys read 0, absent strings "".
namespace keys {

// Progress and coins.
inline constexpr std::string_view coins = "coins";
inline constexpr std::string_view DrivingLevelsUnlocked = "DrivingLevelsUnlocked";
inline constexpr std::string_view AdvancedLevelsUnlocked = "AdvancedLevelsUnlocked";
inline constexpr std::string_view OneTouchLevelsUnlocked = "OneTouchLevelsUnlocked";
// Car n of the garage is owned when nonzero; car 0 has no key and is always owned.
std::string UnlockedCar(int n);
// The parts car n wears, each the index of the chosen alternative (0, the car as it comes,
// when absent): "CarSpoiler3", "CarSign3", "CarColor3", "CarRim3".
std::string CarSpoiler(int n);
std::string CarSign(int n);
std::string CarColor(int n);
std::string CarRim(int n);

// Settings and one-time flags.
inline constexpr std::string_view Music = "Music";        // nonzero: muted
inline constexpr std::string_view Controls = "Controls";  // 0 buttons, 1 wheel, 2 tilt
inline constexpr std::string_view ShownTut = "ShownTut";
inline constexpr std::string_view Tut = "Tut";
inline constexpr std::string_view TutorialEP = "TutorialEP";
inline constexpr std::string_view PauseAdCallDB = "PauseAdCallDB";

// The five level sets of the second level grid, in set order 1 to 5. The prefix alone holds
// the level last chosen in the set (counted from 1).
inline constexpr std::string_view BasicMode1Level = "BasicMode1Level";
inline constexpr std::string_view BasicMode2Level = "BasicMode2Level";
inline constexpr std::string_view BasicMode3Level = "BasicMode3Level";
inline constexpr std::string_view OneTouchModeLevel = "OneTouchModeLevel";
inline constexpr std::string_view DrivingModeLevel = "DrivingModeLevel";
inline constexpr std::string_view kLevelSetPrefixes[] = {
    BasicMode1Level, BasicMode2Level, BasicMode3Level, OneTouchModeLevel, DrivingModeLevel};
// Star count of level i of a set: prefix + i + "Stars" ("BasicMode1Level0Stars").
std::string LevelStars(std::string_view setPrefix, int i);

inline constexpr std::string_view BasicMode1CompletedLevel = "BasicMode1CompletedLevel";
inline constexpr std::string_view BasicMode2CompletedLevel = "BasicMode2CompletedLevel";
inline constexpr std::string_view BasicMode3CompletedLevel = "BasicMode3CompletedLevel";
inline constexpr std::string_view OneTouchCompletedLevel = "OneTouchCompletedLevel";
inline constexpr std::string_view DrivingCompletedLevel = "DrivingCompletedLevel";
inline constexpr std::string_view kLevelSetCompletedKeys[] = {
    BasicMode1CompletedLevel, BasicMode2CompletedLevel, BasicMode3CompletedLevel,
    OneTouchCompletedLevel, DrivingCompletedLevel};

// Strings: "yes" opens chapter 2, respectively 3, of the chapter chooser.
inline constexpr std::string_view dockyardUnlocked = "dockyardUnlocked";
inline constexpr std::string_view constructionUnlocked = "constructionUnlocked";

// Last level number passed to a level button of the chapter or level grid.
inline constexpr std::string_view Level = "Level";
// "Clear" marks level n (1 to 40) of the chapter selection as passed: "Level" + n.
std::string LevelClear(int n);
inline constexpr std::string_view Chapter = "Chapter";
inline constexpr std::string_view LevelCompleted = "LevelCompleted";
inline constexpr std::string_view LicenseScore = "LicenseScore";

// The car-escape lots: how many have been won in order, and the best stars of lot i.
inline constexpr std::string_view CarEscapeLevelsUnlocked = "CarEscapeLevelsUnlocked";
inline constexpr std::string_view CarEscapeLevel = "CarEscapeLevel";

}  // namespace keys

// A balance plus `amount`, held within 32 bits: a full purse stays full instead of wrapping
// to a debt.
int32_t CoinsPlus(int32_t coins, int64_t amount);
// Adds `amount` to "coins" within 32 bits (every payment goes through here); the new
// balance.
int32_t AddCoins(int64_t amount);

// Writes a cleared level in one transaction: the mode's progress key (when `progress` is
// given) and "coins" plus `coins`. False when the store could not save them; the session
// then keeps them and the completion event is not sent.
bool RecordLevelCleared(std::string_view progressKey, std::optional<int32_t> progress, int64_t coins);

}  // namespace bl
