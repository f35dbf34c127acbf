#include "game/menu/MenuComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/common/GameComponents.h"
#include "game/menu/LevelGrid.h"
#include "game/menu/LoadingScript.h"
#include "game/menu/MenuManager.h"

namespace bl {

void RegisterMenuComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGameComponents();
  auto& r = ComponentRegistry::Get();
  r.Register<MenuManager>("MenuManager");
  r.Register<LoadingScript>("LoadingScript");
  r.Register<LevelCountText>("LevelCountText");
  RegisterLevelGridExpander();
}

}  // namespace bl
