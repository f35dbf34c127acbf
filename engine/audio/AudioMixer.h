#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace bl {

class AudioSource;
class Engine;

// A sound that started, as a headless run lists them.
struct PlayedSound {
  std::string clip;
  std::string source;  // path of the source's object
  float volume = 0.f;  // final volume at the start
  float pitch = 1.f;
  bool loop = false;
  bool oneShot = false;
  double time = 0.0;  // real time of the engine at the start
};

// A sound playing now.
struct PlayingSound {
  std::string clip;
  std::string source;
  float volume = 0.f;
  float time = 0.f;  // seconds into the clip
  bool loop = false;
  bool paused = false;
};

// The current engine's sounds: every voice of every audio source, the listener volume,
// the backend they go to and the list of what played. Made on first use; it advances in
// the motion step of the frame on the frame's real duration (sound does not slow down or
// stop with the time scale), times pitch, so a clip without loop ends once it has run its
// length. Changes to a source's volume, pitch, mute or loop reach the backend in that step
// of the frame they are made in; listener volume changes at once.
class AudioMixer final : public MotionSystem {
 public:
  explicit AudioMixer(Engine& engine);
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  static AudioMixer& current();

  // The backend stays the caller's; null goes back to the silent one. Voices playing move
  // over to the new backend where they are.
  void SetBackend(AudioBackend* backend);
  AudioBackend& backend() const { return *backend_; }

  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float v);
  // The player's music and effects volumes, 0 to 1, on top of everything else. A clip
  // whose name ends in "_music" is music; every other sound is an effect.
  void SetGroupVolumes(float music, float effects);
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }
  static bool IsMusic(std::string_view clip);

  // What played since the engine started (or since ClearPlayed), oldest first. Keeps the
  // latest 4096.
  const std::deque<PlayedSound>& played() const { return played_; }
  void ClearPlayed() { played_.clear(); }
  std::vector<PlayingSound> playing() const;

  // Used by AudioSource.
  uint32_t StartVoice(AudioSource& source, const AudioClip& clip, float scale, bool oneShot);
  void StopVoice(uint32_t voice);
  void StopVoicesOf(const AudioSource& source);
  void PauseVoice(uint32_t voice, bool paused);
  bool IsPlaying(uint32_t voice) const;  // started, not ended, not paused
  bool HasVoice(uint32_t voice) const;   // started, not ended
  bool AnyPlaying(const AudioSource& source) const;
  float VoiceTime(uint32_t voice) const;

  void Advance(float dt, float unscaledDt) override;

 private:
  struct Voice {
    uint32_t id = 0;
    Ref<AudioSource> source;
    AudioClip clip;
    double time = 0.0;  // summed in double: sixty 1/60 s frames make a whole second
    float scale = 1.f;
    bool oneShot = false;
    bool paused = false;
    uint64_t startFrame = 0;
    float sentVolume = 0.f;
    float sentPitch = 1.f;
    bool sentLoop = false;
    bool heldByPause = false;  // paused in the backend while the game is paused
  };
  float VolumeOf(const Voice& v, const AudioSource& s) const;
  void Sync(Voice& v, const AudioSource& s);
  const Voice* Find(uint32_t id) const;

  Engine& engine_;
  SilentAudioBackend silent_;
  AudioBackend* backend_ = &silent_;
  float listenerVolume_ = 1.f;
  float musicVolume_ = 1.f, effectsVolume_ = 1.f;
  std::vector<Voice> voices_;
  uint32_t nextVoice_ = 1;
  std::deque<PlayedSound> played_;
};

}  // namespace bl
