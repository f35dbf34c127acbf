/*
 * Enters the gameplay behaviours in the shared ComponentRegistry, each under a string equal to its
 * class name, once the common game components are in. The level components are added in the middle
 * of the same run through their own function. A static flag lets the whole list run a single time.
 */
#include "game/gameplay/GameplayComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/common/GameComponents.h"
#include "game/gameplay/DestinationTrigger.h"
#include "game/gameplay/DriveScore.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/HitCounter.h"
#include "game/gameplay/Kilometers.h"
#include "game/gameplay/LevelStartingCamera.h"
#include "game/gameplay/ParkingHint.h"
#include "game/gameplay/ParkingScenario.h"
#include "game/gameplay/StartEngineButton.h"
#include "game/gameplay/SteeringAdjustment.h"
#include "game/gameplay/Tutorial.h"
#include "game/gameplay/_button.h"
#include "game/gameplay/fadescript.h"
#include "game/levels/ModeLevels.h"

namespace bl {

void RegisterGameplayComponents() {
  static bool done = false;
  if (done) return;
  // Set before any registering, so a call that came back here from one of the nested register
  // functions would return at once instead of starting the list again.
  done = true;
  RegisterGameComponents();
  auto& r = ComponentRegistry::Get();
  r.Register<GameManager>("GameManager");
  r.Register<GuiManager>("GuiManager");
  r.Register<_button>("_button");
  r.Register<DestinationTrigger>("DestinationTrigger");
  r.Register<ParkingScenario>("ParkingScenario");
  r.Register<ParkingHint>("ParkingHint");
  RegisterLevelComponents();
  r.Register<Tutorial>("Tutorial");
  r.Register<SteeringAdjustment>("SteeringAdjustment");
  r.Register<Kilometers>("Kilometers");
  r.Register<LevelStartingCamera>("LevelStartingCamera");
  r.Register<fadescript>("fadescript");
  r.Register<StartEngineButton>("StartEngineButton");
  r.Register<DriveScore>("DriveScore");
  r.Register<HitCounter>("HitCounter");
}

}  // namespace bl
