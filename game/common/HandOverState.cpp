#include "game/common/HandOverState.h"

#include "game/common/Constants.h"

namespace bl {

void ResetHandOverState() {
  MenuManagerStatics::modeLoaded.reset();
  MenuManagerStatics::currentLevelNum = 0;
  MenuManagerStatics::currentCarNum = 0;
  MenuManagerStatics::gameLaunched = false;
  LevelSelectionNewStatics::basicMode1Status = false;
  LevelSelectionNewStatics::basicMode2Status = false;
  LevelSelectionNewStatics::basicMode3Status = false;
  LevelSelectionNewStatics::oneTouchModeStatus = false;
  LevelSelectionNewStatics::drivingModeStatus = false;
  GuiManagerStatics::levelcoins = 0;
  Constants::adsRemoteConfigStatus = std::string("1");
  Constants::isAdPlaying = false;
  Constants::isGamePaused = false;
  Constants::showInterstitial = true;
}

}  // namespace bl
