#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// A checkpoint of a lesson route: a parent whose children are the checkpoints in order
// and, last, the destination marker. Reaching one shows the next, plays the checkpoint
// sound (the AudioSource tagged "CpPlayer"), hides itself and, with `fillHealthBar`,
// fills the lesson bar a step. Reaching the third child from the end also shows the
// marker and turns the direction arrow to it.
class TarmoraWaypointsHandler : public Behaviour {
 public:
  bool fillHealthBar = false;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

 private:
  Ref<GameObject> next_;
  Ref<GameObject> destination_;
  Ref<AudioSource> cpPlayer_;
  AudioClip cpClip_;
};

// Turns the direction arrow, if the level has one, towards `target`.
void PointDirectionArrowAt(GameObject* target);

}  // namespace bl
