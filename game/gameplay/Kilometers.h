#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;

// Refreshes the HUD's distance label `speed` times a second, from the moment it is made.
class Kilometers : public Behaviour {
 public:
  Ref<Text> distanceMove;
  float speed = 1.f;  // refreshes per second; above 0

  void Start() override;
  void Refresh();
  void Reflect(Reflector& r) override;
};

}  // namespace bl
