#include "game/props/SetReverseLightsPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "game/common/HandOverState.h"

namespace bl {

void SetReverseLightsPosition::Reflect(Reflector& r) {
  r.field("reverseLights", reverseLights)
      .field("zPosParkingMode", zPosParkingMode)
      .field("zPosDrivingMode", zPosDrivingMode);
}

void SetReverseLightsPosition::Start() {
  const float z = LevelSelectionNewStatics::drivingModeStatus ? zPosDrivingMode : zPosParkingMode;
  for (auto& light : reverseLights) {
    if (!light) continue;
    glm::vec3 p = light->transform().localPosition();
    p.z = z;
    light->transform().SetLocalPosition(p);
  }
}

}  // namespace bl
