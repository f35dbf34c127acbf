#pragma once
#include "engine/physics/Rigidbody.h"

namespace bl {

// How the road-rule zones hold the player's car. Rotation always stays free, so the car
// can still settle on its wheels.
enum class CarHold {
  None,
  Horizontal,  // x and z held, the height free (a car standing on a moving lift)
  Full,        // x, y and z held
};

inline void SetCarHold(Rigidbody& body, CarHold hold) {
  switch (hold) {
    case CarHold::None:
      body.SetConstraints(RigidbodyConstraints::None);
      break;
    case CarHold::Horizontal:
      body.SetConstraints(RigidbodyConstraints::FreezePositionX |
                          RigidbodyConstraints::FreezePositionZ);
      break;
    case CarHold::Full:
      body.SetConstraints(RigidbodyConstraints::FreezePosition);
      break;
  }
}

}  // namespace bl
