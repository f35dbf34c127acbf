#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// "Watch replay" on the level-cleared panel: the drive just finished, played again.
class WatchReplayButton : public Behaviour {
 public:
  void Watch();
  void Reflect(Reflector& r) override;
};

}  // namespace bl
