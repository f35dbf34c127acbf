#include "game/props/SetReverseLightsPosition.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "game/common/HandOverState.h"

namespace bl {

void SetReverseLightsPosition::Reflect(Reflector& r) {
  // Local depths on a car model: the longest car, a van, is under 6 m.
  r.field("reverseLights", reverseLights)
      .field("zPosParkingMode", zPosParkingMode, Range::Between(-10, 10))
      .field("zPosDrivingMode", zPosDrivingMode, Range::Between(-10, 10));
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
