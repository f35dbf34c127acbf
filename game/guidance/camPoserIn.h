#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A zone that switches a light on or off each time the player's car drives out of it
// (into a covered car park and out again).
class camPoserIn : public Behaviour {
 public:
  Ref<GameObject> dirLight;

  void OnTriggerExit(Collider& other) override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
