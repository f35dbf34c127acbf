#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// At the end of a road: a passing car ("passingcar") that reaches it is switched off and
// put back at `startingPos`; 3 to 6 s later one car of the pool, picked at random, is
// switched on again (perhaps one that is already driving). One car is sent at start.
class CarDisabler : public Behaviour {
 public:
  static constexpr int kMinDelay = 3;  // whole seconds, both ends included
  static constexpr int kMaxDelay = 6;

  std::vector<Ref<GameObject>> cars;  // at least one
  glm::vec3 startingPos{0.f};         // local position a recycled car is put back to

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

 private:
  Routine ReleaseCar();
};

}  // namespace bl
