/*
 * Registers the settings components by name, after the game's own; a static flag, set before the
 * work starts, makes later calls return at once.
 */
#include "game/settings/SettingsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/common/GameComponents.h"
#include "game/settings/ColourBlindCue.h"
#include "game/settings/SettingsScreen.h"

namespace bl {

void RegisterSettingsComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGameComponents();
  auto& r = ComponentRegistry::Get();
  r.Register<SettingsScreen>("SettingsScreen");
  r.Register<ColourBlindCue>("ColourBlindCue");
}

}  // namespace bl
