#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// The pause panel's ghost switch: shows whether the best drive's ghost is on and turns it
// on or off (for this level and the next ones).
class GhostSwitch : public Behaviour {
 public:
  void OnEnable() override;
  void Toggle();
  void Reflect(Reflector& r) override;

 private:
  void ShowState();
};

}  // namespace bl
