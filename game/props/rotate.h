#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bl {

// Spins a decorative prop about its own axes, after the frame's other updates.
class rotate : public Behaviour {
 public:
  glm::vec3 axis{0.f};  // degrees per second about the prop's x, y and z

  void LateUpdate() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
