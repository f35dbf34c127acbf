#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

// A drag area (a widget that takes the pointer) that orbits a pivot: the pivot eases to the
// yaw and pitch the player has dragged, the pitch held between two limits.
class rotate_around_object : public Behaviour, public PointerHandler {
 public:
  int downLimit = -10;  // degrees
  int upLimit = 40;
  float Custom_rot_speed = 6;  // smoothing rate per second
  float dragRotation = 0;      // dragged yaw, degrees, unbounded
  float dragRotationY = 0;     // dragged pitch, degrees
  Ref<GameObject> parent;      // the pivot that turns

  // The drag operation: the pointer's movement since the last event, in pixels.
  void Drag(glm::vec2 delta);
  void OnDrag(const PointerEventData& e) override { Drag(e.delta); }
  void Update() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
