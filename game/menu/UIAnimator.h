#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"

namespace bl {

// Plays one entry or idle animation on its widget each time the widget is shown:
//
//   isMove isScaleUp isRotate isLoop
//   true   true      any      any     pop in, linear
//   true   false     true     any     shake the rotation by targetPosition (degrees)
//   true   false     false    any     slide in from the position targetPosition
//   false  any       any      true    pulse to scale 1 and back for ever, after delay
//   false  any       any      false   pop in, springy
//
// UI motion runs on real time, so the pause panel still moves while the game stands.
class UIAnimator : public Behaviour {
 public:
  glm::vec3 targetPosition{0.f};
  float scaleTime = 0.4f;
  float delay = 0;
  bool isMove = false;
  bool isScaleUp = false;
  bool isRotate = false;
  bool isLoop = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  // Where the widget rests as the scene places it: each showing starts from there, not
  // from wherever a cut-short animation left it.
  glm::vec3 restPosition_{0.f}, restScale_{1.f};
  glm::quat restRotation_{1.f, 0.f, 0.f, 0.f};
};

}  // namespace bl
