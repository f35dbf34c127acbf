#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Shows an interstitial each time its object is switched on: no overlay, no network check.
class ShowIntersetial : public Behaviour {
 public:
  void OnEnable() override;
};

}  // namespace bl
