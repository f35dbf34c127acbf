#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class MeshRenderer;

// A speech bubble that pops up where something was hit: it shows one of its pictures at
// random, turns to face the camera that films the scene (so it reads face-on from the chase
// camera or a cut-scene's), bounces up to full size, floats a metre up and is gone 6.1 s
// after it appeared; with no camera on it faces the player's car. Put it on a small prefab that is instantiated at the
// hit; its starting scale (usually 0) is the prefab's.
class HitDialogue : public Behaviour {
 public:
  float scaleUpTime = 0.5f;  // seconds
  float moveTime = 60.f;     // times the frame's duration gives the float-up's seconds
  std::vector<std::string> dialoguesObj;  // texture names of the speech pictures
  Ref<MeshRenderer> sprite;               // the quad that shows the picture

  void Start() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

  const std::string& shown() const { return shown_; }

 private:
  Routine AnimateText();
  Ref<GameObject> car_;  // the object tagged "Player"
  std::string shown_;
};

}  // namespace bl
