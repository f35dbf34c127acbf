/*
 * Makes clips by name, caches them, and mixes the playing voices into stereo buffers. ClipBank
 * shares its ready clips and queue between threads under one mutex, and synthesizes with that
 * mutex released. VoiceMixer has its own mutex over the voices: Start asks the bank for samples,
 * the setters leave new values in the voice, and Mix applies them at the next buffer. A voice
 * started without samples is looked up again on each mix until its clip is ready.
 */
#include "backend/audio/VoiceMixer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace bl {
namespace {
constexpr float kLongClip = 4.f;  // seconds; longer clips are made on the worker
}

ClipBank::ClipBank(bool worker) {
  if (worker) worker_ = std::thread([this] { Work(); });
}

// stop_ is set under the lock so the worker can't miss it between testing its condition and going
// to sleep. The join waits for a clip already being made; those still queued are dropped.
ClipBank::~ClipBank() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool ClipBank::MakeQueued() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!queue_.empty()) {
    auto job = queue_.front();
    queue_.erase(queue_.begin());
    // Get may have made a short clip while it stood in the queue; such entries are passed over
    // without using up the call.
    if (ready_.count(job.first)) continue;
    // Synthesis runs unlocked, or Find on the audio thread would wait for the whole clip.
    lock.unlock();
    auto made = std::make_shared<const ClipSamples>(ClipLibrary::Synthesize(job.first, job.second));
    lock.lock();
    ready_.emplace(job.first, std::move(made));
    return true;
  }
  return false;
}

// The name alone is the key: once a clip is ready, it is returned whatever length is asked for.
std::shared_ptr<const ClipSamples> ClipBank::Get(const std::string& name, float seconds) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = ready_.find(name);
    if (it != ready_.end()) return it->second;
    if (seconds > kLongClip) {
      // The flag stays set after the clip is made, so a name enters the queue only once; one
      // already waiting keeps its place.
      if (!queued_[name]) {
        queued_[name] = true;
        queue_.insert(queue_.begin(), {name, seconds});  // asked for now: first in line
        wake_.notify_all();
      }
      return nullptr;
    }
  }
  auto made = std::make_shared<const ClipSamples>(ClipLibrary::Synthesize(name, seconds));
  std::lock_guard<std::mutex> lock(mutex_);
  // If another thread finished the same clip meanwhile, emplace keeps the first and this copy is
  // dropped, so callers share one set of samples.
  return ready_.emplace(name, std::move(made)).first->second;
}

std::shared_ptr<const ClipSamples> ClipBank::Find(const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = ready_.find(name);
  return it == ready_.end() ? nullptr : it->second;
}

void ClipBank::Prepare(const std::vector<std::pair<std::string, float>>& clips) {
  std::lock_guard<std::mutex> lock(mutex_);
  for (auto& c : clips) {
    if (ready_.count(c.first) || queued_[c.first]) continue;
    queued_[c.first] = true;
    queue_.push_back(c);
  }
  wake_.notify_all();
}

void ClipBank::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    // Tested before the queue is touched, so shutdown does not work through the remaining clips.
    if (stop_) return;
    auto job = queue_.front();
    queue_.erase(queue_.begin());
    if (ready_.count(job.first)) continue;
    lock.unlock();
    auto made = std::make_shared<const ClipSamples>(ClipLibrary::Synthesize(job.first, job.second));
    lock.lock();
    ready_.emplace(job.first, std::move(made));
  }
}

void VoiceMixer::Start(uint32_t voice, const std::string& clip, float clipSeconds, float offset,
                       float volume, float pitch, bool loop) {
  // Short clips are made here, on the main thread, never on the audio thread.
  auto samples = bank_.Get(clip, clipSeconds);
  // Taken only after Get returns: holding it during synthesis would stall Mix.
  std::lock_guard<std::mutex> lock(mutex_);
  Voice& v = voices_[voice];
  v.clip = clip;
  v.clipSeconds = clipSeconds;
  v.samples = std::move(samples);
  v.position = std::max(0.f, offset);
  v.volume = volume;
  // Starting with applied equal to volume makes the first buffer play at full level, with no
  // fade-in.
  v.applied = volume;
  v.pitch = pitch;
  v.loop = loop;
}

void VoiceMixer::Stop(uint32_t voice) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.stopping = true;  // fades out over the next buffer
}

void VoiceMixer::SetVolume(uint32_t voice, float volume) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Looking up with find rather than [] keeps a call for a finished voice from creating a new one.
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void VoiceMixer::SetPitch(uint32_t voice, float pitch) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

void VoiceMixer::SetLoop(uint32_t voice, bool loop) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.loop = loop;
}

void VoiceMixer::SetPaused(uint32_t voice, bool paused) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

int VoiceMixer::voiceCount() {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

void VoiceMixer::Mix(float* out, int frames, int deviceRate) {
  std::fill(out, out + frames * 2, 0.f);
  std::lock_guard<std::mutex> lock(mutex_);
  const double dt = 1.0 / deviceRate;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    if (v.paused) {
      it = v.stopping ? voices_.erase(it) : std::next(it);  // a paused voice has nothing to fade
      continue;
    }
    // A clip still being made keeps time silently. Only a lookup here: nothing is
    // synthesized on the audio thread.
    if (!v.samples) v.samples = bank_.Find(v.clip);
    // Position is in clip seconds, so the clip's own rate only matters at lookup. At 48000 Hz and
    // pitch 2 a frame advances 1/24000 s, or 1.8375 samples of a 44100 Hz clip. The lower clamp
    // keeps a voice moving even at pitch 0.
    const double step = dt * std::clamp(v.pitch, 0.01f, 3.f);
    const float target = v.stopping ? 0.f : v.volume;
    const float from = v.applied;
    bool ended = false;
    if (!v.samples) {
      v.position += step * frames;
      float len = v.clipSeconds;
      if (len > 0.f && v.position >= len) {
        if (v.loop) {
          // Keeps the overshoot: a 32 s loop at 32.01 s goes on from 0.01 s.
          v.position = std::fmod(v.position, static_cast<double>(len));
        } else {
          ended = true;
        }
      }
    } else {
      const ClipSamples& c = *v.samples;
      const double len = c.seconds();
      const size_t n = c.data.size();
      for (int i = 0; i < frames && n > 1; ++i) {
        if (v.position >= len) {
          if (!v.loop) {
            ended = true;
            break;
          }
          v.position = std::fmod(v.position, len);
        }
        double idx = v.position * c.rate;
        // The clip's length is rounded: its last instant can land on the sample after the end.
        size_t i0 = std::min(static_cast<size_t>(idx), n - 1);
        // Past the last sample a loop blends into its first one, while a one-shot repeats the
        // last.
        size_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : i0);
        float frac = static_cast<float>(idx - static_cast<double>(i0));
        // Linear interpolation: index 10.25 gives three quarters of sample 10 and one quarter of
        // sample 11, scaled to the range -1 to 1.
        float s = (c.data[i0] * (1.f - frac) + c.data[i1] * frac) / 32768.f;
        // The gain slides from the last buffer's level to the target: stopping from 1 over 1024
        // frames, it is 0.5 at frame 512.
        float g = from + (target - from) * (static_cast<float>(i) / frames);
        out[i * 2] += s * g;
        out[i * 2 + 1] += s * g;
        v.position += step;
      }
    }
    // The next buffer's ramp starts from this level, so there is no jump between buffers.
    v.applied = target;
    if (ended || v.stopping) {
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }
  // Soft limit: loud moments bend instead of cracking.
  for (int i = 0; i < frames * 2; ++i) {
    float x = out[i];
    // Below 0.8 the sum passes unchanged; the excess above is squeezed into the last 0.2, so 1.0
    // becomes about 0.95. The curve's slope is 1 where the parts meet, which avoids a kink.
    out[i] = std::abs(x) < 0.8f ? x : std::copysign(0.8f + 0.2f * std::tanh((std::abs(x) - 0.8f) * 5.f), x);
  }
}

}  // namespace bl
