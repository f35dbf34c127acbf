/*
 * Folds the two shared switches into one number, tilt winning when both are set, and touches the
 * objects only when that number changes or enabling forces it.
 */
#include "packages/vehicle/SteeringControls.h"

#include "engine/core/Reflector.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl {

void SteeringControls::Reflect(Reflector& r) { r.field("wheel", wheel).field("buttons", buttons); }

void SteeringControls::Apply(bool force) {
  const int want = VehicleSettings::steerWithTilt ? 2 : VehicleSettings::steerWithWheel ? 1 : 0;
  if (want == shown_ && !force) return;
  shown_ = want;
  if (wheel) wheel->SetActive(want == 1);
  for (auto& b : buttons) {
    if (b) b->SetActive(want == 0);
  }
}

}  // namespace bl
