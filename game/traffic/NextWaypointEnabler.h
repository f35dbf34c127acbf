#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// On a trigger under a route point: the player's car reaching it shows the route's next
// point (the next sibling of its point). On the last point there is nothing to show.
class NextWaypointEnabler : public Behaviour {
 public:
  int index = -1;              // of its route point among the route's children
  Ref<GameObject> MainParent;  // the route

  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
