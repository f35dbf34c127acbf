#pragma once
#include "engine/physics/Rigidbody.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A junction with a main road: the player's car is stopped and reminded to give way;
// confirming (`Cross`, the panel's button) switches `Spawner` on and lets it go. The shipped
// junction's traffic already runs by then, with a car sent to meet the player at the line
// (OncomingTraffic), so the reminder is never about an empty road. It stays armed: every
// entry holds the car again.
class GiveWay : public Behaviour {
 public:
  static constexpr const char* kMessage =
      "Always remeber to give Way to the Cars that are on the main road.";

  Ref<GameObject> Spawner;           // the main-road traffic, switched on by Cross
  Ref<GameObject> InstructionPanel;  // with a text and a confirm button bound to Cross

  void Cross();

  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

  Rigidbody* heldBody() const { return held_.get(); }

 private:
  Ref<Rigidbody> held_;
};

}  // namespace bl
