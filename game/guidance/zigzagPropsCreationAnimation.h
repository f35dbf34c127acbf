#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Pops a prop in when it is first switched on: it grows from the scale the editor gave it
// to full size with an overshoot.
class zigzagPropsCreationAnimation : public Behaviour {
 public:
  static constexpr float kSeconds = 0.5f;

  void Start() override;
};

}  // namespace bl
