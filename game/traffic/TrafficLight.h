#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/traffic/LightType.h"

namespace bl {

// A junction light that runs red 5 s, yellow 2 s, green 8 s on its own from the colour
// it is placed with. Nothing reads it: holding cars is the zones' work.
//
//   {"type": "TrafficLight", "lightType": "green", "lights": ["Red", "Yellow", "Green"]}
class TrafficLight : public Behaviour {
 public:
  static constexpr float kRedSeconds = 5.f;
  static constexpr float kYellowSeconds = 2.f;
  static constexpr float kGreenSeconds = 8.f;

  LightType lightType = LightType::red;  // the colour shown (first, as placed)
  std::vector<Ref<GameObject>> lights;   // lamps: red, yellow, green

  void Start() override;
  void Reflect(Reflector& r) override;

 private:
  Routine TrafficLightRoutine();
  void Show(bool red, bool yellow, bool green);
};

}  // namespace bl
