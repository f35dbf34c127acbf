/*
 * Enters three component classes in the one shared registry, each under a string key spelled like
 * its class name but not derived from it.
 */
#include "game/replay/ReplayComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/replay/GhostSwitch.h"
#include "game/replay/ReplaysPanel.h"
#include "game/replay/WatchReplayButton.h"

namespace bl {

void RegisterReplayComponents() {
  ComponentRegistry& r = ComponentRegistry::Get();
  r.Register<GhostSwitch>("GhostSwitch");
  r.Register<ReplaysPanel>("ReplaysPanel");
  r.Register<WatchReplayButton>("WatchReplayButton");
}

}  // namespace bl
