/*
 * Copies the local points and moves each copied position to world space, leaving the stored ones
 * local.
 */
#include "packages/vehicle/AutopilotRoute.h"

#include "engine/core/GameObject.h"

namespace bl {

std::vector<RoutePoint> AutopilotRoute::WorldPoints() const {
  std::vector<RoutePoint> out = points;
  for (RoutePoint& p : out) p.position = transform().TransformPoint(p.position);
  return out;
}

}  // namespace bl
