#include "game/modules/GameModules.h"

#include "game/common/GameComponents.h"
#include "game/gameplay/GameplayComponents.h"
#include "game/menu/MenuComponents.h"

namespace bl {

void RegisterGameModules() {
  RegisterGameComponents();
  RegisterGameplayComponents();
  RegisterMenuComponents();
}

}  // namespace bl
