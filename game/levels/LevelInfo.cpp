#include "game/levels/LevelInfo.h"

#include "engine/core/Transform.h"
#include "engine/scene/Reflector.h"

namespace bl {

void LevelInfo::Reflect(Reflector& r) {
  r.field("start", start)
      .field("environment", environment)
      .field("instructions", instructions)
      .field("par", par, Range::Between(0, 36000))
      .field("fillerAmount", fillerAmount, Range::Between(0, 1))
      .field("showInstructions", showInstructions)
      .field("showHealthBar", showHealthBar)
      .field("barIcon", barIcon);
}

}  // namespace bl
