/*
 * Turns recorded choices into a mode and level index and hands them to the menu to load. The set
 * flags and the PlayerPrefs numbers are written by the level panels, so a choice has to be
 * recorded before its play button is pressed. A record that maps to no level is logged and nothing
 * is loaded.
 */
#include "game/menu/LevelLauncher.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/HandOverState.h"
#include "game/common/LevelRecord.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/menu/MenuManager.h"

namespace bl {
namespace {

void Play(const LevelRef& level) {
  if (MenuManager* menu = MenuManager::instance.get()) menu->LoadLevel(level.mode, level.index);
}

}  // namespace

void LevelLauncher::Reflect(Reflector& r) {
  r.op("PlaySetLevel", this, &LevelLauncher::PlaySetLevel)
      .op("PlayChapterLevel", this, &LevelLauncher::PlayChapterLevel)
      .op("PlayCarEscape", this, &LevelLauncher::PlayCarEscape);
}

void LevelLauncher::PlaySetLevel() {
  // The order of these flags must match kLevelSetPrefixes. The first raised flag decides: if its
  // level cannot be found, later sets are not tried.
  const bool flags[] = {LevelSelectionNewStatics::basicMode1Status,
                        LevelSelectionNewStatics::basicMode2Status,
                        LevelSelectionNewStatics::basicMode3Status,
                        LevelSelectionNewStatics::oneTouchModeStatus,
                        LevelSelectionNewStatics::drivingModeStatus};
  for (int s = 0; s < levelmap::kSets; ++s) {
    if (!flags[s]) continue;
    LevelRef level;
    if (!levelmap::LevelOfSet(s + 1, PlayerPrefs::GetInt(keys::kLevelSetPrefixes[s]), level)) {
      Log::Format("LevelLauncher: set {} has no level {}", s + 1,
                  PlayerPrefs::GetInt(keys::kLevelSetPrefixes[s]));
      return;
    }
    Play(level);
    return;
  }
}

void LevelLauncher::PlayChapterLevel() {
  LevelRef level;
  if (!levelmap::LevelOfChapter(PlayerPrefs::GetInt(keys::Level), level)) {
    Log::Format("LevelLauncher: no chapter level {}", PlayerPrefs::GetInt(keys::Level));
    return;
  }
  // Cleared only once the level is known, so a failed lookup leaves the chosen set as it was.
  ClearLevelSetFlags();
  Play(level);
}

void LevelLauncher::PlayCarEscape() {
  const Mode* puzzle = ModeCatalogue::Get().FindPuzzle(levelmap::kCarEscape);
  if (!puzzle) {
    Log::Format("LevelLauncher: content/modes.json has no puzzle \"{}\"", levelmap::kCarEscape);
    return;
  }
  ClearLevelSetFlags();
  const int won = PlayerPrefs::GetInt(puzzle->progressKey);
  // With 20 lots, 7 wins play index 7 and 20 wins play index 19, the last.
  Play({puzzle->name, std::clamp(won, 0, puzzle->levelCount() - 1)});
}

}  // namespace bl
