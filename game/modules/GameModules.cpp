/*
 * Gathers the component registration of the game's subsystems behind one call, so that code which
 * loads scenes depends on this module alone.
 */
#include "game/modules/GameModules.h"

#include "game/ads/AdsComponents.h"
#include "game/common/GameComponents.h"
#include "game/escape/EscapeComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/guidance/GuidanceComponents.h"
#include "game/menu/MenuComponents.h"
#include "game/props/PropsComponents.h"
#include "game/settings/SettingsComponents.h"
#include "game/traffic/TrafficComponents.h"
#include "game/story/StoryComponents.h"
#include "game/replay/ReplayComponents.h"

namespace bl {

// A new subsystem needs its header included above and its call added here; until then its
// components are not registered by this function.
void RegisterGameModules() {
  RegisterGameComponents();
  RegisterSettingsComponents();
  RegisterGameplayComponents();
  RegisterMenuComponents();
  RegisterTrafficComponents();
  RegisterStoryComponents();
  RegisterPropsComponents();
  RegisterGuidanceComponents();
  RegisterEscapeComponents();
  RegisterAdsComponents();
  RegisterReplayComponents();
}

}  // namespace bl
