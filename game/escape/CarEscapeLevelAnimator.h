#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// Pops the lot's props in one by one, then lets the target car look for its way out and,
// on the first car-escape lot ever played, shows the tutorial pointer for 2.4 s.
class CarEscapeLevelAnimator : public Behaviour {
 public:
  static constexpr double kPointerSeconds = 2.4;

  std::vector<Ref<Transform>> props;
  std::vector<glm::vec3> startingScale;
  Ref<GameObject> infoPointer;
  bool animateNow = false;

  // False until the pop-in is over: the target car's clear-way check waits for it.
  static inline bool throwRay = false;

  void Awake() override;
  void Update() override;
  void AnimateLevel();

  void Reflect(Reflector& r) override;

 private:
  Routine PopIn();
  Routine Tutorial();
};

}  // namespace bl
