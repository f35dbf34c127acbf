/*
 * Keeps the list of live voices and passes their changes to the backend. StartVoice adds a voice
 * and returns its number; from then on Advance copies the source's settings over, moves the
 * voice's clock and drops the voice once its clip has run out or its source is gone. The mixer
 * keeps that clock itself, so the end of a sound does not depend on the backend, and SetBackend
 * can move voices to another one.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace bl {
namespace {
constexpr size_t kPlayedKept = 4096;
// Written as !(v > 0) so that NaN, which fails every comparison, becomes 0 instead of passing
// through.
float Clamp01(float v) { return !(v > 0.f) ? 0.f : (v > 1.f ? 1.f : v); }
float PitchOf(const AudioSource& s) {
  return std::isfinite(s.pitch) ? std::clamp(s.pitch, -3.f, 3.f) : 1.f;
}
}  // namespace

AudioMixer::AudioMixer(Engine& engine) : engine_(engine) { engine_.AddMotion(this, Order::Audio); }

AudioMixer::~AudioMixer() {
  for (auto& v : voices_) backend_->Stop(v.id);
  engine_.RemoveMotion(this);
}

AudioMixer& AudioMixer::current() { return Engine::Current().Extension<AudioMixer>(); }

void AudioMixer::SetBackend(AudioBackend* backend) {
  AudioBackend* next = backend ? backend : &silent_;
  // Setting the backend already in use must not restart its voices.
  if (next == backend_) return;
  // The old backend is still called here, so it has to exist until it has been replaced.
  for (auto& v : voices_) backend_->Stop(v.id);
  backend_ = next;
  // Voices keep their number and last sent settings: one that is 0.8 s into its clip starts in the
  // new backend at offset 0.8.
  for (auto& v : voices_) {
    backend_->Start(v.id, v.clip, static_cast<float>(v.time), v.sentVolume, v.sentPitch,
                    v.sentLoop);
    if (v.paused) backend_->SetPaused(v.id, true);
  }
}

void AudioMixer::SetListenerVolume(float v) {
  listenerVolume_ = Clamp01(v);
  for (auto& voice : voices_) {
    // A voice whose source is gone has no settings to read; Advance drops it.
    if (AudioSource* s = voice.source.get()) Sync(voice, *s);
  }
}

void AudioMixer::SetGroupVolumes(float music, float effects) {
  musicVolume_ = Clamp01(music);
  effectsVolume_ = Clamp01(effects);
  for (auto& voice : voices_) {
    if (AudioSource* s = voice.source.get()) Sync(voice, *s);
  }
}

bool AudioMixer::IsMusic(std::string_view clip) {
  constexpr std::string_view kMusic = "_music";
  // The size is checked first because the subtraction would wrap around for a name shorter than
  // the suffix. "menu_music" is music, "music_box" is an effect.
  return clip.size() >= kMusic.size() && clip.substr(clip.size() - kMusic.size()) == kMusic;
}

// An effect at source volume 0.5, scale 0.8 and listener volume 0.5, with effects at 1, comes out
// at 0.2. The scale has no upper limit, so a one-shot can exceed 1.
float AudioMixer::VolumeOf(const Voice& v, const AudioSource& s) const {
  if (s.mute) return 0.f;
  const float group = IsMusic(v.clip.name) ? musicVolume_ : effectsVolume_;
  return Clamp01(s.volume) * v.scale * listenerVolume_ * group;
}

// Compares with the last values sent, so an unchanged voice costs no backend calls. A one-shot
// never loops, even on a source that does.
void AudioMixer::Sync(Voice& v, const AudioSource& s) {
  float volume = VolumeOf(v, s);
  if (volume != v.sentVolume) {
    v.sentVolume = volume;
    backend_->SetVolume(v.id, volume);
  }
  float pitch = PitchOf(s);
  if (pitch != v.sentPitch) {
    v.sentPitch = pitch;
    backend_->SetPitch(v.id, pitch);
  }
  bool loop = !v.oneShot && s.loop;
  if (loop != v.sentLoop) {
    v.sentLoop = loop;
    backend_->SetLoop(v.id, loop);
  }
}

uint32_t AudioMixer::StartVoice(AudioSource& source, const AudioClip& clip, float scale,
                                bool oneShot) {
  Voice v;
  // Numbers start at 1, which leaves 0 free for AudioSource to mean "no voice".
  v.id = nextVoice_++;
  v.source = &source;
  v.clip = clip;
  v.scale = std::max(0.f, scale);
  v.oneShot = oneShot;
  v.startFrame = engine_.time().frameCount;
  // Recorded as sent because Start delivers them; the next Sync then sends only what has changed
  // since.
  v.sentVolume = VolumeOf(v, source);
  v.sentPitch = PitchOf(source);
  v.sentLoop = !oneShot && source.loop;
  backend_->Start(v.id, v.clip, 0.f, v.sentVolume, v.sentPitch, v.sentLoop);
  played_.push_back({clip.name, source.gameObject()->path(), v.sentVolume, v.sentPitch, v.sentLoop,
                     oneShot, engine_.time().unscaledTime});
  if (played_.size() > kPlayedKept) played_.pop_front();
  voices_.push_back(std::move(v));
  return voices_.back().id;
}

void AudioMixer::StopVoice(uint32_t voice) {
  auto it = std::find_if(voices_.begin(), voices_.end(), [&](auto& v) { return v.id == voice; });
  // A source may still hold the number of a voice that has already ended, so an unknown number is
  // ignored.
  if (it == voices_.end()) return;
  backend_->Stop(it->id);
  voices_.erase(it);
}

void AudioMixer::StopVoicesOf(const AudioSource& source) {
  std::erase_if(voices_, [&](Voice& v) {
    if (v.source.id() != source.id()) return false;  // by id: the source may be on its way out
    backend_->Stop(v.id);
    return true;
  });
}

void AudioMixer::PauseVoice(uint32_t voice, bool paused) {
  for (auto& v : voices_) {
    if (v.id == voice && v.paused != paused) {
      v.paused = paused;
      // Unpausing a voice while the game is paused clears only its own flag; the backend stays
      // paused until Advance sees the game resume.
      backend_->SetPaused(v.id, paused || v.heldByPause);
    }
  }
}

// The pointer is good only until voices_ next changes, since adding or erasing a voice can move
// the others.
const AudioMixer::Voice* AudioMixer::Find(uint32_t id) const {
  for (auto& v : voices_) {
    if (v.id == id) return &v;
  }
  return nullptr;
}

bool AudioMixer::IsPlaying(uint32_t voice) const {
  const Voice* v = Find(voice);
  return v && !v->paused;
}

bool AudioMixer::HasVoice(uint32_t voice) const { return Find(voice) != nullptr; }

bool AudioMixer::AnyPlaying(const AudioSource& source) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return !v.paused && v.source.id() == source.id(); });
}

float AudioMixer::VoiceTime(uint32_t voice) const {
  const Voice* v = Find(voice);
  return v ? static_cast<float>(v->time) : 0.f;
}

std::vector<PlayingSound> AudioMixer::playing() const {
  std::vector<PlayingSound> out;
  for (auto& v : voices_) {
    AudioSource* s = v.source.get();
    out.push_back({v.clip.name, s ? s->gameObject()->path() : std::string(), v.sentVolume,
                   static_cast<float>(v.time), v.sentLoop, v.paused});
  }
  return out;
}

void AudioMixer::Advance(float, float unscaledDt) {
  const uint64_t frame = engine_.time().frameCount;
  // The index moves on only past a voice that stays: erasing shifts the next one into slot i.
  for (size_t i = 0; i < voices_.size();) {
    Voice& v = voices_[i];
    AudioSource* s = v.source.get();
    if (!s) {
      backend_->Stop(v.id);
      voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // Synced before the clock moves, so a pitch changed this frame already counts for this frame's
    // time.
    Sync(v, *s);
    // A paused game is silent: its voices hold where they are and go on when it resumes.
    const bool hold = engine_.gamePaused();
    if (hold != v.heldByPause) {
      // A voice its source has paused is already silent in the backend, so only the flag below
      // changes for it.
      if (!v.paused) backend_->SetPaused(v.id, hold);
      v.heldByPause = hold;
    }
    // A voice started this frame begins counting on the next.
    if (!v.paused && v.startFrame != frame) {
      // Only the size of the pitch counts: at 2 or -2 a 1 s clip runs out after 0.5 s of real
      // time, and at 0 it does not run out.
      v.time += static_cast<double>(unscaledDt) * std::fabs(v.sentPitch);
      // The small tolerance covers rounding in the sum, which could otherwise keep a finished
      // voice for one more frame.
      if (v.time >= v.clip.length - 1e-6) {
        // The overshoot carries into the next round: a 1.2 s loop reaching 1.21 goes on from about
        // 0.01. A clip of zero length ends even when looping, as fmod by zero gives NaN.
        if (v.sentLoop && v.clip.length > 0.f) {
          v.time = std::fmod(v.time, static_cast<double>(v.clip.length));
        } else {
          backend_->Stop(v.id);
          voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(i));
          continue;
        }
      }
    }
    ++i;
  }
}

float AudioListener::volume() { return AudioMixer::current().listenerVolume(); }
void AudioListener::SetVolume(float v) { AudioMixer::current().SetListenerVolume(v); }

}  // namespace bl
