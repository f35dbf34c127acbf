#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// A trigger on a platform: the player's car arriving switches on the platform's Animator
// (on this object or an ancestor, left disabled in the editor), which then stays on.
class CarChildMaker : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
