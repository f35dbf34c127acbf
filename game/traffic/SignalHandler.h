#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A zone at a junction: once the player's car has driven out of it, the two checker
// objects (whatever the level put in them) are switched on.
class SignalHandler : public Behaviour {
 public:
  std::vector<Ref<GameObject>> IndicatorsCheckers;  // the first two are used

  // Switches the two checkers off again (wired to a button or an event).
  void DiableCheckers();

  void OnTriggerExit(Collider& other) override;
  void Reflect(Reflector& r) override;

 private:
  void SetCheckers(bool on);
};

}  // namespace bl
