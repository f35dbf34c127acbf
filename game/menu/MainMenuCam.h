#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// The main menu's camera rig: turns steadily about its own vertical axis.
class MainMenuCam : public Behaviour {
 public:
  float rotationSpeed = 5;  // degrees per second

  void Update() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
