#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class AudioSource;

// The start-engine button shown when the intro flight hands over: pressing it lets the
// held car go, plays the ignition and takes the button away.
class StartEngineButton : public Behaviour {
 public:
  Ref<AudioSource> player;
  AudioClip ignition;

  void StartEngine();

  void Reflect(Reflector& r) override;
};

}  // namespace bl
