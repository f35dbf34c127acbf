#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace bl {

// The synthesized clips by name. Short sounds are made on the spot; long ones (the music)
// are made on a worker thread so the first frame is not held up; a voice of a clip that is
// not ready yet plays silently, keeping time, and is heard from where it would be once the
// samples arrive.
class ClipBank {
 public:
  // Without a worker (where there are no threads) the long clips wait for MakeQueued.
  explicit ClipBank(bool worker = true);
  ~ClipBank();
  ClipBank(const ClipBank&) = delete;
  ClipBank& operator=(const ClipBank&) = delete;

  // Null while the clip is being made on the worker. Thread-safe.
  std::shared_ptr<const ClipSamples> Get(const std::string& name, float seconds);
  // Only what is ready; never synthesizes (for the audio thread).
  std::shared_ptr<const ClipSamples> Find(const std::string& name);
  // Starts making these in the background (the clip table at start-up).
  void Prepare(const std::vector<std::pair<std::string, float>>& clips);
  // Without a worker: makes the next clip in line on the calling thread, between frames.
  // False when none waits.
  bool MakeQueued();

 private:
  void Work();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::unordered_map<std::string, std::shared_ptr<const ClipSamples>> ready_;
  std::vector<std::pair<std::string, float>> queue_;
  std::map<std::string, bool> queued_;
  bool stop_ = false;
  std::thread worker_;
};

// Mixes the playing voices into a stereo float stream: each voice resampled from its clip's
// rate times its pitch, looped or not, at its volume (changes glide over one buffer so
// nothing clicks), paused voices holding their place, and a soft limiter on the sum.
// The main thread changes voices while the audio thread mixes: every call locks.
class VoiceMixer {
 public:
  explicit VoiceMixer(ClipBank& bank) : bank_(bank) {}

  void Start(uint32_t voice, const std::string& clip, float clipSeconds, float offset, float volume,
             float pitch, bool loop);
  void Stop(uint32_t voice);
  void SetVolume(uint32_t voice, float volume);
  void SetPitch(uint32_t voice, float pitch);
  void SetLoop(uint32_t voice, bool loop);
  void SetPaused(uint32_t voice, bool paused);

  // Adds nothing to `out`; it overwrites `frames` stereo frames.
  void Mix(float* out, int frames, int deviceRate);
  int voiceCount();

 private:
  struct Voice {
    std::string clip;
    float clipSeconds = 0.f;
    std::shared_ptr<const ClipSamples> samples;
    double position = 0.0;  // in seconds of the clip
    float volume = 1.f, applied = 0.f;
    float pitch = 1.f;
    bool loop = false, paused = false, stopping = false, started = false;
  };
  ClipBank& bank_;
  std::mutex mutex_;
  std::map<uint32_t, Voice> voices_;
};

}  // namespace bl
