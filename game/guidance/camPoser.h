#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace bl {

// A zone that brings the chase camera in close when the player's car drives out of it
// (out of a tight car park, onto a lift), whatever preset the camera button chose.
class camPoser : public Behaviour {
 public:
  std::string cameraName = "Camera";  // the one object that carries the ChaseCamera
  // The framing it sets. Our chase camera measures from the car's middle, so a level with a
  // long car may ask for a little more room than the default.
  float distance = 2.f;
  float height = 1.5f;

  void OnTriggerExit(Collider& other) override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
