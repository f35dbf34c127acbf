#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// Beside a give-way zone, on its trigger: when the player's car reaches the line, the main
// road's `car` (a traffic car on a PathFollower, waiting switched off) is sent from where
// it passes in front of the line `lead` seconds later, so there is always traffic to give
// way to, however long the player took to get there. A car already on its way is left to
// it; the rest of the main road's stream runs on its own.
//
//   {"type": "OncomingTraffic", "car": "oncoming-car", "lead": 3}
class OncomingTraffic : public Behaviour {
 public:
  Ref<GameObject> car;
  float lead = 3.f;  // s from the player's arrival to the car's passing

  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

  int sent() const { return sent_; }  // cars sent so far

 private:
  int sent_ = 0;
};

}  // namespace bl
