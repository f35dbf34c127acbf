/*
 * Adds the prop types to the shared component registry, under the strings that scenes write as
 * "type". The static flag makes every call after the first return at once, so no type is
 * registered twice from here.
 */
#include "game/props/PropsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/props/AngleCatcher.h"
#include "game/props/BarrierTimer.h"
#include "game/props/CarChildMaker.h"
#include "game/props/LightEmission.h"
#include "game/props/SetReverseLightsPosition.h"
#include "game/props/StartElevator.h"
#include "game/props/gateOpen.h"
#include "game/props/newanglechecker.h"
#include "game/props/rotate.h"

namespace bl {

void RegisterPropsComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  // Scenes refer to the string, not the class: renaming a class must leave its string as it is.
  r.Register<gateOpen>("gateOpen");
  r.Register<StartElevator>("StartElevator");
  r.Register<CarChildMaker>("CarChildMaker");
  r.Register<BarrierTimer>("BarrierTimer");
  r.Register<SetReverseLightsPosition>("SetReverseLightsPosition");
  r.Register<rotate>("rotate");
  r.Register<AngleCatcher>("AngleCatcher");
  r.Register<newanglechecker>("newanglechecker");
  r.Register<LightEmission>("LightEmission");
}

}  // namespace bl
