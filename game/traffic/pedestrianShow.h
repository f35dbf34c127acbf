#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// Before a zebra crossing: the player's car is stopped and warned of pedestrians;
// confirming (`Cross`, the panel's button) cuts to the crossing camera and sends the
// pedestrian across. What brings the chase camera back and releases the car is level
// set-up (for instance a CrossingRelease in Cube1). Driving out of it ends the zone.
class pedestrianShow : public Behaviour {
 public:
  static constexpr const char* kMessage = "Watch out for pedestrian who are crossing the road";

  Ref<GameObject> gameplayCamera;  // the chase camera
  Ref<GameObject> camera;          // looks at the crossing
  Ref<GameObject> Pedestrian;
  Ref<GameObject> Cube1;
  Ref<GameObject> Cube2;
  Ref<GameObject> InstructionPanel;

  void Cross();

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
