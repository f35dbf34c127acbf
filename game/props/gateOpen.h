#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Rigidbody;

// A trigger in front of a gate: the player's car entering it opens the gate ("gate anim" on
// the gate's Animator) and is held still while the gate swings up, then let go 1.5 s later.
// It stays armed: every entry opens the gate again and holds the car again.
class gateOpen : public Behaviour {
 public:
  static constexpr float kHoldSeconds = 1.5f;

  Ref<GameObject> Gate;  // carries an Animator with a state "gate anim"
  Ref<GameObject> wall;  // blocks the way in the editor; switched off at start

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  // Lets go of the car held last.
  void Unfreeze();
  void Reflect(Reflector& r) override;

 private:
  Ref<Rigidbody> held_;
};

}  // namespace bl
