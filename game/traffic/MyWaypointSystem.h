#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A looping mover: travels from point to point of `Waypoints` for ever, in order or
// picking each next point at random (which may be the point it is at).
class MyWaypointSystem : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Waypoints;
  int num = 0;  // the current target
  float minDist = 0.5f;
  float speed = 3.f;  // m/s
  bool rand = false;
  bool go = true;

  void Update() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
