#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace bl {

// Shows the on-screen steering set that the shared steering switches ask for: the wheel
// while steering with the wheel, the left/right buttons otherwise, neither while steering
// by tilt. It follows the switches every frame, so the HUD's steering-method button, a mode
// start or the tutorial changes what is on screen at once.
class SteeringControls : public Behaviour {
 public:
  Ref<GameObject> wheel;
  std::vector<Ref<GameObject>> buttons;

  void OnEnable() override { Apply(true); }
  void LateUpdate() override { Apply(false); }
  void Reflect(Reflector& r) override;

 private:
  void Apply(bool force);
  int shown_ = -1;  // 0 buttons, 1 wheel, 2 tilt
};

}  // namespace bl
