#include "game/menu/GameLevelsChecker.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/InRange.h"
#include "game/common/LevelRecord.h"
#include "game/common/Mode.h"
#include "services/Analytics.h"

namespace bl {

void GameLevelsChecker::Reflect(Reflector& r) {
  r.field("vechicle", vechicle)
      .field("poses", poses)
      .field("levels", levels)
      .field("isParkingEscape", isParkingEscape)
      .field("modeName", modeName);
  // A puzzle counting more levels than its scene holds would open a lot that is not there.
  if (r.reading() && r.has("levels")) {
    if (const Mode* puzzle = ModeCatalogue::Get().FindPuzzle(modeName);
        puzzle && levels.size() < static_cast<size_t>(puzzle->levelsInScene)) {
      r.fail("levels", CountOutOfRange(levels.size(), fmt::format("at least {}, the levelsInScene of \"{}\" in modes.json",
                                                                  puzzle->levelsInScene, puzzle->name)));
    }
  }
  r.op("SetLevelNum", this, &GameLevelsChecker::SetLevelNum)
      .op("ShowLevel", this, &GameLevelsChecker::ShowLevel);
}

namespace {

// The mode or puzzle the tester plays, if the catalogue has it.
const Mode* PlayedMode(const std::string& name) {
  if (name.empty()) return nullptr;
  const ModeCatalogue& c = ModeCatalogue::Get();
  const Mode* m = c.FindPuzzle(name);
  return m ? m : c.Find(name);
}

}  // namespace

void GameLevelsChecker::Awake() {
  // A level its mode has not opened is not shown: the highest open one is.
  if (const Mode* m = PlayedMode(modeName); m && !LevelIsOpen(m->name, levelNum)) {
    levelNum = std::clamp(PlayerPrefs::GetInt(m->progressKey), 0, std::max(m->levelCount() - 1, 0));
  }
  if (!modeName.empty()) {
    if (MenuManagerStatics::modeLoaded == modeName) {
      levelNum = std::clamp(MenuManagerStatics::currentLevelNum, 0, kMaxLevel);
    } else {
      // Opened without the menu: what the level flow records is still this mode's level.
      MenuManagerStatics::modeLoaded = modeName;
      MenuManagerStatics::currentLevelNum = levelNum;
    }
  }
  if (!InRange(levels, levelNum) || !levels[levelNum]) {
    Log::Format("GameLevelsChecker: no level {} in this scene", levelNum);
    return;
  }
  levels[levelNum]->SetActive(true);
  // A puzzle's levels are this scene's groups: showing one launches it.
  if (const Mode* puzzle = ModeCatalogue::Get().FindPuzzle(modeName)) {
    Analytics::DesignEvent(puzzle->launchedEvent + std::to_string(levelNum + 1));
  }
  if (isParkingEscape || !vechicle || !InRange(poses, levelNum) || !poses[levelNum]) return;
  vechicle->SetPosition(poses[levelNum]->position());
  vechicle->SetRotation(poses[levelNum]->rotation());
}

void GameLevelsChecker::SetLevelNum(Text* field) {
  if (!field) return;
  const std::string& s = field->text();
  int value = 0;
  auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
  // A number too large to hold is still "20 or more".
  const bool tooLarge = err == std::errc::result_out_of_range && !s.empty() && s[0] != '-';
  if ((err != std::errc() && !tooLarge) || end != s.data() + s.size() || value < 0) {
    Log::Format("GameLevelsChecker: \"{}\" is not a level index", s);
    return;
  }
  const int chosen = tooLarge ? kMaxLevel : std::min(value, kMaxLevel);
  if (const Mode* m = PlayedMode(modeName); m && !LevelIsOpen(m->name, chosen)) {
    Log::Format("GameLevelsChecker: level {} of \"{}\" is locked", chosen + 1, m->name);
    return;
  }
  levelNum = chosen;
  if (!modeName.empty()) {
    MenuManagerStatics::modeLoaded = modeName;
    MenuManagerStatics::currentLevelNum = levelNum;
  }
}

void GameLevelsChecker::ShowLevel() {
  SceneManager& scenes = SceneManager::Get();
  scenes.LoadScene(scenes.GetActiveScene().buildIndex);
}

}  // namespace bl
