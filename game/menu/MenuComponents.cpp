/*
 * Ties the menu's component classes to the string names they are looked up by, in the one registry
 * shared with the game's components. Each string registered here equals its class's name, and a
 * type must be registered before anything asks the registry for it. Repeated calls cost one test
 * of a flag.
 */
#include "game/menu/MenuComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/common/GameComponents.h"
#include "game/menu/AnimationHandler.h"
#include "game/menu/CamRotatorScript.h"
#include "game/menu/GameLevelsChecker.h"
#include "game/menu/LevelGrid.h"
#include "game/menu/LevelLauncher.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/LevelSelectionNew.h"
#include "game/menu/LoadingBarFill.h"
#include "game/menu/LoadingCurtain.h"
#include "game/menu/LoadingScript.h"
#include "game/menu/MainMenuCam.h"
#include "game/menu/MenuManager.h"
#include "game/menu/MenuScreens.h"
#include "game/menu/RimSet.h"
#include "game/menu/RotateLoadingTyre.h"
#include "game/menu/ShowCustomizedVehicle.h"
#include "game/menu/SpinLogic.h"
#include "game/menu/TextEntry.h"
#include "game/menu/UIAnimator.h"
#include "game/menu/UI_SlideIn.h"
#include "game/menu/VehicleCustomization.h"
#include "game/menu/chapter_selection.h"
#include "game/menu/cubeClick.h"
#include "game/menu/rotate_around_object.h"

namespace bl {

void RegisterMenuComponents() {
  static bool done = false;
  if (done) return;
  // Set before the registrations rather than after them, so a call that comes back here while they
  // run returns at once instead of registering twice.
  done = true;
  // The shared game components go in first, so a caller that wants the menu needs only this one
  // call.
  RegisterGameComponents();
  auto& r = ComponentRegistry::Get();
  r.Register<MenuManager>("MenuManager");
  r.Register<LoadingScript>("LoadingScript");
  r.Register<LevelCountText>("LevelCountText");
  // Level grids bring their own registration function instead of a Register line here.
  RegisterLevelGridExpander();
  r.Register<AnimationHandler>("AnimationHandler");
  r.Register<CamRotatorScript>("CamRotatorScript");
  r.Register<LoadingBarFill>("LoadingBarFill");
  r.Register<LoadingCurtain>("LoadingCurtain");
  r.Register<MainMenuCam>("MainMenuCam");
  r.Register<RimSet>("RimSet");
  r.Register<RotateLoadingTyre>("RotateLoadingTyre");
  r.Register<ShowCustomizedVehicle>("ShowCustomizedVehicle");
  r.Register<SpinLogic>("SpinLogic");
  r.Register<UIAnimator>("UIAnimator");
  r.Register<UI_SlideIn>("UI_SlideIn");
  r.Register<VehicleCustomization>("VehicleCustomization");
  r.Register<rotate_around_object>("rotate_around_object");
  r.Register<chapter_selection>("chapter_selection");
  r.Register<LevelSelectionNew>("LevelSelectionNew");
  r.Register<GameLevelsChecker>("GameLevelsChecker");
  r.Register<LevelSelection>("LevelSelection");
  r.Register<cubeClick>("cubeClick");
  r.Register<TextEntry>("TextEntry");
  r.Register<LevelLauncher>("LevelLauncher");
  r.Register<MenuScreens>("MenuScreens");
}

}  // namespace bl
