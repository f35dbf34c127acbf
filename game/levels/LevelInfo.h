#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace bl {

class GameObject;
class Transform;

// What the mode scene's GameManager needs of one level built from a level file: where the
// car starts, the ground, and the lesson's texts and bar. It sits on the level's group,
// which is switched off until the level is played, so it holds data and runs nothing.
class LevelInfo : public Component {
 public:
  Ref<Transform> start;
  Ref<GameObject> environment;
  std::string instructions;
  float par = 0;  // seconds for the time star (the level file's); 0: time does not count
  float fillerAmount = 0.25f;
  bool showInstructions = true;
  bool showHealthBar = false;
  Sprite barIcon;

  void Reflect(Reflector& r) override;
};

}  // namespace bl
