#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

// A clip's samples: mono, 16-bit.
struct ClipSamples {
  int rate = 44100;
  std::vector<int16_t> data;
  float seconds() const { return rate > 0 ? static_cast<float>(data.size()) / rate : 0.f; }
};

// A float buffer that notes are added into; `wrap` folds a tail past the end back onto the
// start, which is what makes a loop seamless.
struct SynthTrack {
  int rate;
  std::vector<float> s;
  bool wrap = false;

  SynthTrack(int r, float seconds);
  float seconds() const { return static_cast<float>(s.size()) / rate; }
  void Add(int64_t i, float v);
  // A voice `dur` seconds long from `at`, its value at time t given by f(t).
  void Voice(float at, float dur, const std::function<float(float)>& f);
};

// The pieces sounds are made of: pitches, envelopes and timbres.
namespace synth {
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kTau = 2.f * kPi;
float Midi(float note);
float Adsr(float t, float dur, float a, float r);
float Decay(float t, float k);
float Sine(float f, float t);
float Tri(float f, float t);
float Square(float f, float t);  // soft: odd harmonics, rolled off
float Bell(float f, float t);
float Pluck(float f, float t);
// White noise from -1 to 1; seeded from the clip's name, so a clip is the same every run.
float Noise();
void Blip(SynthTrack& tr, float at, float note, float dur, float vol);
void Chime(SynthTrack& tr, float at, float note, float vol, float dur = 0.6f);
}  // namespace synth

// Sounds made from recipes by name (no sound files). The game defines its recipes at start;
// a name without one gets a short soft tone. Thread-safe: clips may be made on a worker.
struct ClipLibrary {
  using Recipe = std::function<void(SynthTrack&)>;
  // `rate` in samples per second (music is soft and low: half the rate halves its memory).
  static void Define(std::string name, Recipe recipe, int rate = 44100);
  static bool Has(std::string_view name);
  // `seconds` long (the clip table's length); loops end where they begin when their recipe
  // sets `wrap`. Deterministic: the same name and length always give the same samples.
  static ClipSamples Synthesize(std::string_view name, float seconds);
};

}  // namespace bl
