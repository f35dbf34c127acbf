/*
 * Puts the hand-over statics and the advertising switches back to the values their declarations
 * give them.
 */
#include "game/common/HandOverState.h"

#include "game/common/Constants.h"

namespace bl {

void ClearLevelSetFlags() {
  LevelSelectionNewStatics::basicMode1Status = false;
  LevelSelectionNewStatics::basicMode2Status = false;
  LevelSelectionNewStatics::basicMode3Status = false;
  LevelSelectionNewStatics::oneTouchModeStatus = false;
  LevelSelectionNewStatics::drivingModeStatus = false;
}

// The values repeat the initialisers in the headers. A static added there needs a line here too,
// or one test would see what another left behind.
void ResetHandOverState() {
  MenuManagerStatics::modeLoaded.reset();
  MenuManagerStatics::currentLevelNum = 0;
  MenuManagerStatics::currentCarNum = 0;
  MenuManagerStatics::gameLaunched = false;
  ClearLevelSetFlags();
  ChapterSelectionStatics::modeNum = 0;
  GameLevelsCheckerStatics::levelNum = 0;
  GuiManagerStatics::levelcoins = 0;
  Constants::adsRemoteConfigStatus = std::string("1");
  Constants::isAdPlaying = false;
  Constants::isGamePaused = false;
  Constants::showInterstitial = true;
}

}  // namespace bl
