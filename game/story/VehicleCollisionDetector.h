#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class MeshRenderer;

// A prop that answers a knock: on every contact the hit sound plays (the audio source of
// the object tagged "HitSfxPlayer"), and an object not yet red blinks red and white for
// 3.5 s and stays red, so it shows it has been hit for the rest of the level.
// A knock comes from something that moves: a contact with a collider that has no rigid body
// of its own (the ground, a kerb, a wall) is where the prop stands, not a knock.
class VehicleCollisionDetector : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& collision) override;

  // How many knocks it has answered.
  int knocks() const { return knocks_; }

 private:
  Routine Blink(Ref<MeshRenderer> renderer);
  int knocks_ = 0;
};

}  // namespace bl
