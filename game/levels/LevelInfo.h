#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace bl {

class GameObject;
class Reflector;
class Transform;

// What the mode scene's GameManager needs of one level built from a level file: where the
// car starts, the ground, and the lesson's texts and bar. It sits on the level's group,
// which is switched off until the level is played, so it holds data and runs nothing.
class LevelInfo : public Component {
 public:
  // One asphalt pad, in the level's frame: centre (x, z), width and length, heading in degrees.
  struct GroundPad {
    glm::vec2 at{0.f};
    glm::vec2 size{0.f};
    float heading = 0.f;
    void Reflect(Reflector& r);
  };

  Ref<Transform> start;
  Ref<GameObject> environment;
  std::vector<GroundPad> ground;
  std::string instructions;
  float par = 0;  // seconds for the time star (the level file's); 0: time does not count
  float fillerAmount = 0.25f;
  bool showInstructions = true;
  bool showHealthBar = false;
  Sprite barIcon;

  // Whether the world point lies on the level's asphalt (its height aside).
  bool OnAsphalt(const glm::vec3& world) const;
  // The unbroken stretch of asphalt through the world point along the horizontal
  // direction `dir`: how far it runs back (`behind`, along -dir) and on (`ahead`), to within
  // a few centimetres. False, with both 0, when the point is not on asphalt.
  bool AsphaltAlong(const glm::vec3& world, const glm::vec3& dir, float& behind, float& ahead) const;

  void Reflect(Reflector& r) override;
};

}  // namespace bl
