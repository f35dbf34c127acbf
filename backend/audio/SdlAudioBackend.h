#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace bl {

class ClipBank;
class VoiceMixer;

// Sound through an SDL2 audio device: 48 kHz stereo float (or whatever the device
// offers), mixed on SDL's audio thread from the clips synthesized by name. Without a
// device (none present, or the --mute option) it stays silent and every call still works,
// so the game runs the same with or without sound.
class SdlAudioBackend final : public AudioBackend {
 public:
  // Without a worker (no threads) the prepared clips are made by MakeQueuedClip.
  explicit SdlAudioBackend(bool worker = true);
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  // Opens the default device; false (with a log line) when there is none.
  bool Open();
  bool isOpen() const { return device_ != 0; }
  // Silences the whole device (the window in the background) and lets it play on.
  void PauseDevice(bool paused);
  // Makes the table's short clips ahead of use on a worker; the music is made on a worker
  // when first played (a voice is silent, keeping time, until it is ready).
  void Prepare(const std::string& clipTablePath);
  // Without a worker: makes one waiting clip now (call between frames); false when none waits.
  bool MakeQueuedClip();

  void Start(uint32_t voice, const AudioClip& clip, float offset, float volume, float pitch,
             bool loop) override;
  void Stop(uint32_t voice) override;
  void SetVolume(uint32_t voice, float volume) override;
  void SetPitch(uint32_t voice, float pitch) override;
  void SetLoop(uint32_t voice, bool loop) override;
  void SetPaused(uint32_t voice, bool paused) override;

 private:
  static void Callback(void* self, uint8_t* stream, int len);
  std::unique_ptr<ClipBank> bank_;
  std::unique_ptr<VoiceMixer> mixer_;
  uint32_t device_ = 0;
  int rate_ = 48000;
};

}  // namespace bl
