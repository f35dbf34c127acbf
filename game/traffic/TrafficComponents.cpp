/*
 * Makes the traffic behaviours known to the component registry, each under the string that a
 * scene's "type" entry uses. The shared game components are registered on the way, so a caller
 * needs just this one function for both sets.
 */
#include "game/traffic/TrafficComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflector.h"
#include "game/common/GameComponents.h"
#include "game/traffic/CarDisabler.h"
#include "game/traffic/CrossingRelease.h"
#include "game/traffic/GiveWay.h"
#include "game/traffic/HaltCar.h"
#include "game/traffic/MyWaypointSystem.h"
#include "game/traffic/NextWaypointEnabler.h"
#include "game/traffic/OncomingTraffic.h"
#include "game/traffic/SignalHandler.h"
#include "game/traffic/StopLine.h"
#include "game/traffic/TarmoraWaypointsHandler.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/TrafficLight.h"
#include "game/traffic/WaypointSystem.h"
#include "game/traffic/pedestrianShow.h"

namespace bl {

void RegisterTrafficComponents() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call made from inside the body would return at once.
  done = true;
  RegisterGameComponents();
  auto& r = ComponentRegistry::Get();
  // The strings are part of the scene format: a class can be renamed freely, but a changed string
  // no longer matches the scenes that use it.
  r.Register<TrafficLight>("TrafficLight");
  r.Register<SignalHandler>("SignalHandler");
  r.Register<StopLine>("StopLine");
  r.Register<GiveWay>("GiveWay");
  r.Register<pedestrianShow>("pedestrianShow");
  r.Register<HaltCar>("HaltCar");
  r.Register<CarDisabler>("CarDisabler");
  r.Register<OncomingTraffic>("OncomingTraffic");
  r.Register<CrossingRelease>("CrossingRelease");
  r.Register<WaypointSystem>("WaypointSystem");
  r.Register<MyWaypointSystem>("MyWaypointSystem");
  r.Register<TrafficCar>("TrafficCar");
  r.Register<NextWaypointEnabler>("NextWaypointEnabler");
  r.Register<TarmoraWaypointsHandler>("TarmoraWaypointsHandler");
}

}  // namespace bl
