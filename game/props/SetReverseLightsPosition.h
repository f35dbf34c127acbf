#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// On a car model: the driving-school levels and the parking levels frame the car
// differently, so the reverse lights sit at another depth in each.
class SetReverseLightsPosition : public Behaviour {
 public:
  std::vector<Ref<GameObject>> reverseLights;
  float zPosParkingMode = 0;  // local z in every level set but the driving one
  float zPosDrivingMode = 0;  // local z in the driving level set

  void Start() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
