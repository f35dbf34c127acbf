/*
 * Turns calls on the component into voices of the current engine's mixer. The source remembers
 * only the voice of `clip`; one-shots are left to the mixer once started. Pause, UnPause and time
 * therefore act on `clip` alone, while Stop and isPlaying cover every sound of the source. Changed
 * settings are not sent from here: the mixer reads them from the source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace bl {

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Format("Can not {} a disabled audio source ('{}')", what, gameObject()->path());
  return false;
}

void AudioSource::Play() {
  if (!CanPlay("play")) return;
  AudioMixer& m = AudioMixer::current();
  // Without this the old voice would play on beneath the new one with its number lost. An empty
  // clip still stops the old voice and leaves 0.
  if (voice_) m.StopVoice(voice_);
  voice_ = clip.empty() ? 0 : m.StartVoice(*this, clip, 1.f, false);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
  if (oneShot.empty()) {
    Log::Format("PlayOneShot was called without a clip ('{}')", gameObject()->path());
    return;
  }
  if (!CanPlay("play a one-shot on")) return;
  AudioMixer::current().StartVoice(*this, oneShot, volumeScale, true);
}

void AudioSource::Stop() {
  voice_ = 0;
  // Looks the mixer up without making one: if there is none, nothing is playing.
  if (auto* m = Engine::Current().FindExtension<AudioMixer>()) m->StopVoicesOf(*this);
}

void AudioSource::Pause() {
  if (voice_) AudioMixer::current().PauseVoice(voice_, true);
}

void AudioSource::UnPause() {
  if (voice_) AudioMixer::current().PauseVoice(voice_, false);
}

bool AudioSource::isPlaying() const {
  auto* m = Engine::Current().FindExtension<AudioMixer>();
  return m && m->AnyPlaying(*this);
}

float AudioSource::time() const {
  auto* m = Engine::Current().FindExtension<AudioMixer>();
  // voice_ keeps its number after the clip has run out; the mixer answers 0 for a voice it no
  // longer has.
  return m && voice_ ? m->VoiceTime(voice_) : 0.f;
}

void AudioSource::OnEnable() {
  if (playOnAwake && !clip.empty()) Play();
}

// Stop also forgets the voice, so enabling the source again cannot resume where it was.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Reflect(Reflector& r) {
  r.field("clip", clip)
      .field("volume", volume, Range::Between(0, 1))
      .field("pitch", pitch, Range::Above(0, 4))
      .field("loop", loop)
      .field("mute", mute)
      .field("playOnAwake", playOnAwake);
  r.op("Play", this, &AudioSource::Play).op("Stop", this, &AudioSource::Stop);
}

bool AudioSource::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "volume") {
    out = PropertyValue::Float(volume);
  } else if (name == "pitch") {
    out = PropertyValue::Float(pitch);
  } else {
    return false;
  }
  return true;
}

bool AudioSource::SetProperty(std::string_view name, const PropertyValue& value) {
  // Other kinds are refused before the name is looked at, so false means nothing changed. Numbers
  // are stored as given; the mixer limits them when it uses them.
  if (value.kind != PropertyValue::Kind::Float) return false;
  if (name == "volume") {
    volume = value.asFloat();
  } else if (name == "pitch") {
    pitch = value.asFloat();
  } else {
    return false;
  }
  return true;
}

}  // namespace bl
