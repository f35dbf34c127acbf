#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// The collision view: a small picture from a second camera (this object's first child)
// with a frame and a caption, the widgets tagged "colcamview", "colcamraw" and
// "colcamtext". Anything but the player's car leaving this trigger switches the view off.
// ActivateCam switches it back on. SlowMo is a short slow-motion beat for the scene to
// call: a fifth of normal speed for 0.2 s of game time, then normal speed again.
class CollisionDetection : public Behaviour {
 public:
  void OnTriggerExit(Collider& other) override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  void DeactivateCam();
  void ActivateCam();
  void SlowMo();

 private:
  void SetView(bool on);
  Routine SlowMoRoutine();
  bool slowed_ = false;
};

}  // namespace bl
