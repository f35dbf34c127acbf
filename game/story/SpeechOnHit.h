#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bl {

// Makes whoever is hit speak up: when the player's car runs into this object, a speech
// bubble (a prefab with a HitDialogue) pops up `offset` above it, at most once every
// `cooldown` seconds so a scrape does not fill the sky with bubbles.
class SpeechOnHit : public Behaviour {
 public:
  std::string prefab = "story/SpeechBubble";
  glm::vec3 offset{0.f, 2.2f, 0.f};
  float cooldown = 3.f;

  void OnCollisionEnter(const Collision& collision) override;
  void Reflect(Reflector& r) override;

 private:
  double last_ = -1e9;
};

}  // namespace bl
