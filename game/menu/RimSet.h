#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// One set of rims as a single object a car can switch: the rims themselves sit on the
// wheels the car controller spins and steers (so they turn with them exactly) and are shown
// while this object is, hidden while it is not.
class RimSet : public Behaviour {
 public:
  std::vector<Ref<GameObject>> rims;

  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }
  // Also called by whoever switches the set, as a set switched off before it ever woke
  // hears no OnDisable.
  void Show(bool on);
  void Reflect(Reflector& r) override;
};

}  // namespace bl
