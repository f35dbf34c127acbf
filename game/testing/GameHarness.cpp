/*
 * Prepares a seeded engine with the game's content and modules for a test, and runs one static
 * reset from both constructor and destructor.
 */
#include "game/testing/GameHarness.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "game/ads/AdsDisplayHelper.h"
#include "game/common/HandOverState.h"
#include "game/modules/GameModules.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl {

GameHarness::GameHarness(uint64_t seed) : Harness(seed) {
  engine().SetContentDir(BAYLINE_CONTENT_DIR);
  RegisterGameModules();
  ResetProcessState();
  Log::SetConsoleEnabled(false);
}

GameHarness::~GameHarness() {
  // This body runs before the base destructor, so the reset happens while the Harness part still
  // exists.
  ResetProcessState();
  Log::SetConsoleEnabled(true);
}

void GameHarness::ResetProcessState() {
  ResetHandOverState();
  AdsDisplayHelper::instance.reset();
  VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
  Screen::SetSize(1280, 720);
}

}  // namespace bl
