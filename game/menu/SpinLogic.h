#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Spins its object (the garage turntable) about its own vertical axis while the player
// drags sideways, with the mouse or a finger. A press that lands on a widget (a button, a
// drag area of its own) turns nothing.
class SpinLogic : public Behaviour {
 public:
  float f_lastX = 0;    // last held frame's pointer axis, negated
  float f_difX = 0.5f;  // this frame's turn before halving

  void Update() override;
  void Reflect(Reflector& r) override;

 private:
  bool ignoring_ = false;  // the current press began on a widget
};

}  // namespace bl
