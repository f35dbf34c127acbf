/*
 * Connects the engine's voice calls to an SDL audio device. Control calls lock and change voices
 * in the mixer, while SDL's audio thread pulls finished buffers from that mixer through Callback;
 * the two sides meet only there and in the clip bank behind it. Open has to succeed before voices
 * do anything, since a zero device_ turns the voice calls into no-ops.
 */
#include "backend/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <fstream>
#include <sstream>

#include "backend/audio/VoiceMixer.h"
#include "engine/core/DataValue.h"
#include "engine/core/Log.h"

namespace bl {

SdlAudioBackend::SdlAudioBackend(bool worker)
    : bank_(std::make_unique<ClipBank>(worker)), mixer_(std::make_unique<VoiceMixer>(*bank_)) {}

// The device is closed first because its callback uses mixer_, which in turn refers to bank_; both
// are destroyed after this body.
SdlAudioBackend::~SdlAudioBackend() {
  if (device_) SDL_CloseAudioDevice(device_);
}

bool SdlAudioBackend::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Format("No sound: {}", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;  // about 21 ms: low enough for a click, easy on the CPU
  want.callback = &SdlAudioBackend::Callback;
  want.userdata = this;
  // Only the rate may differ from what was asked. SDL converts the rest, so Callback can rely on
  // stereo floats.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (!device_) {
    Log::Format("No sound device ({}): playing silently", SDL_GetError());
    return false;
  }
  // SDL opens a device paused, so the rate is in place before the first callback reads it.
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlAudioBackend::Prepare(const std::string& clipTablePath) {
  std::ifstream f(clipTablePath);
  if (!f) return;
  std::stringstream ss;
  ss << f.rdbuf();
  DataValue table;
  std::string error;
  if (!ParseData(ss.str(), table, error)) return;  // the engine reports a bad table itself
  const DataValue* list = table.find("clips");
  if (!list || list->kind != DataValue::Kind::Array) return;
  std::vector<std::pair<std::string, float>> clips;
  for (const DataValue& c : list->items) {
    const DataValue* name = c.find("name");
    // The 4-second limit matches kLongClip in the mixer's file. Entries lacking a string name or
    // numeric length are skipped.
    const DataValue* length = c.find("length");
    // The music is long: it is made when first played, so a run only holds what it plays.
    if (name && name->kind == DataValue::Kind::String && length && length->isNumber() && length->number() <= 4.0) {
      clips.emplace_back(name->s, static_cast<float>(length->number()));
    }
  }
  bank_->Prepare(clips);
}

bool SdlAudioBackend::MakeQueuedClip() { return bank_->MakeQueued(); }

void SdlAudioBackend::Callback(void* self, uint8_t* stream, int len) {
  auto* me = static_cast<SdlAudioBackend*>(self);
  // len counts bytes, and a stereo float frame takes 8 of them: 8192 bytes make 1024 frames.
  me->mixer_->Mix(reinterpret_cast<float*>(stream), len / static_cast<int>(sizeof(float) * 2), me->rate_);
}

void SdlAudioBackend::Start(uint32_t voice, const AudioClip& clip, float offset, float volume, float pitch,
                            bool loop) {
  // With no device nothing would call Mix to remove finished voices, so none are created and no
  // clip is synthesized.
  if (!device_) return;
  mixer_->Start(voice, clip.name, clip.length, offset, volume, pitch, loop);
}
void SdlAudioBackend::Stop(uint32_t voice) {
  if (device_) mixer_->Stop(voice);
}
void SdlAudioBackend::SetVolume(uint32_t voice, float volume) {
  if (device_) mixer_->SetVolume(voice, volume);
}
void SdlAudioBackend::SetPitch(uint32_t voice, float pitch) {
  if (device_) mixer_->SetPitch(voice, pitch);
}
void SdlAudioBackend::SetLoop(uint32_t voice, bool loop) {
  if (device_) mixer_->SetLoop(voice, loop);
}
void SdlAudioBackend::SetPaused(uint32_t voice, bool paused) {
  if (device_) mixer_->SetPaused(voice, paused);
}

void SdlAudioBackend::PauseDevice(bool paused) {
  // While the device is paused no buffers are mixed, so voices keep their positions.
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace bl
