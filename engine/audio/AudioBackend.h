#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace bl {

// Where sound goes: the desktop build plays it through SDL, headless runs through the
// silent backend. The mixer calls it on the main thread only; a backend that mixes on an
// audio thread guards its own state. Voices are numbered by the mixer and never reused.
// Volumes arrive final: the source's volume, the one-shot scale and the listener volume
// multiplied, 0 when muted (a muted voice keeps playing, silently).
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // A voice starts `clip` `offset` seconds in.
  virtual void Start(uint32_t voice, const AudioClip& clip, float offset, float volume, float pitch,
                     bool loop) = 0;
  // The voice ends: stopped, or a clip without loop has run its length (a backend that
  // has already finished it ignores this).
  virtual void Stop(uint32_t voice) = 0;
  virtual void SetVolume(uint32_t voice, float volume) = 0;
  virtual void SetPitch(uint32_t voice, float pitch) = 0;
  virtual void SetLoop(uint32_t voice, bool loop) = 0;
  virtual void SetPaused(uint32_t voice, bool paused) = 0;
};

// Plays nothing; the default.
class SilentAudioBackend final : public AudioBackend {
 public:
  void Start(uint32_t, const AudioClip&, float, float, float, bool) override {}
  void Stop(uint32_t) override {}
  void SetVolume(uint32_t, float) override {}
  void SetPitch(uint32_t, float) override {}
  void SetLoop(uint32_t, bool) override {}
  void SetPaused(uint32_t, bool) override {}
};

}  // namespace bl
