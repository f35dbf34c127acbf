#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace bl {

// Plays clips. `Play` starts `clip` from its beginning (again, if it was playing);
// `PlayOneShot` lays another clip over it, at `volumeScale` times the source's volume;
// `Stop` ends both. The source is heard at `volume` (0 to 1) times the listener volume,
// or not at all while muted (it keeps playing). Only an enabled source on an active
// object plays: disabling it stops its sounds, and with `playOnAwake` enabling it starts
// `clip` (a horn that sounds as soon as it is switched on). `isPlaying` holds until every
// sound of the source has ended: a clip without loop ends when it has run its length
// (divided by the pitch, on real time).
class AudioSource : public Behaviour {
 public:
  AudioClip clip;
  float volume = 1.f;
  float pitch = 1.f;  // playback speed, up to 3
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;

  void Play();
  void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1.f);
  void Stop();
  void Pause();
  void UnPause();
  bool isPlaying() const;
  // Seconds into `clip` (0 when it is not playing).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  // "volume", "pitch".
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;

 private:
  bool CanPlay(const char* what) const;
  uint32_t voice_ = 0;  // the voice of `clip`
};

}  // namespace bl
