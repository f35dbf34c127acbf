#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "packages/vehicle/RoutePoint.h"

namespace bl {

// A level's proof of playability: the ordered points from its start to its goal, in this
// object's local frame (so the route moves with its level). The last point is the goal.
class AutopilotRoute : public Behaviour {
 public:
  std::vector<RoutePoint> points;

  // The points placed in the world.
  std::vector<RoutePoint> WorldPoints() const;

  void Reflect(Reflector& r) override { r.field("points", points); }
};

}  // namespace bl
