#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Animation;

// The goal of an "Advanced" or "One Touch" level, and the exit of a car-escape lot. It pulses while it waits; the player's
// car arriving stops it, records the mode's progress and the coins, plays three rounds of
// particles and sound and opens the level-cleared panel. Its first child marks the point
// the path line aims at.
class DestinationTrigger : public Behaviour {
 public:
  AudioClip winSfx;  // one round of the celebration
  std::vector<Ref<GameObject>> winParticlesEffect;
  float sizeIncrement = 0.2f;  // added to each axis of the scale by the pulse
  float scaleUpTime = 0.5f;    // one half of a pulse, seconds
  float delay = 0;             // before the pulse starts, seconds
  Ref<Animation> camera;       // the camera move played at arrival
  int timer = 0;               // celebration rounds already played (0 gives three)

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

  bool arrived() const { return arrived_; }

 private:
  Routine Celebration();

  Ref<GameObject> chain;
  bool arrived_ = false;
};

}  // namespace bl
