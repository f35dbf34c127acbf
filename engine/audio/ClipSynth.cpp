/*
 * Makes clips from code: Define files a recipe under a name, and Synthesize runs it on a float
 * track and converts the result to 16-bit samples. Recipes add notes through Blip, Chime or
 * SynthTrack::Voice, which sum into the same buffer, so notes overlap freely. The registry is
 * shared and guarded by a mutex, while the noise state belongs to each thread.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace bl {

// Holds at least one sample even for zero seconds, so the modulo in Add has no zero divisor.
SynthTrack::SynthTrack(int r, float seconds)
    : rate(r), s(static_cast<size_t>(std::max(1.f, seconds * r)), 0.f) {}

void SynthTrack::Add(int64_t i, float v) {
  // Positions before the start are dropped even when wrapping. Past the end, a wrapping track of
  // 1000 samples puts index 1003 at 3.
  if (i < 0) return;
  if (i >= static_cast<int64_t>(s.size())) {
    if (!wrap) return;
    i %= static_cast<int64_t>(s.size());
  }
  s[static_cast<size_t>(i)] += v;
}

void SynthTrack::Voice(float at, float dur, const std::function<float(float)>& f) {
  int64_t start = static_cast<int64_t>(at * rate);
  int64_t n = static_cast<int64_t>(dur * rate);
  // f gets the time since the note began, not the time in the track: a note at 0.5 s and 44100 Hz
  // starts at sample 22050 with t = 0.
  for (int64_t k = 0; k < n; ++k) Add(start + k, f(static_cast<float>(k) / rate));
}

namespace synth {
namespace {
// One generator per thread: clips are made on workers at the same time.
thread_local uint32_t tNoise = 12345u;
}  // namespace

float Noise() {
  tNoise = tNoise * 1664525u + 1013904223u;
  // The top 24 bits, 0 to 16777215, divided by 8388608 and less 1 give -1 up to just under 1.
  return static_cast<float>(tNoise >> 8) / 8388608.f - 1.f;
}

// Note 69 is 440 Hz and each 12 notes double it, so 81 is 880 Hz.
float Midi(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

// Envelopes.
float Adsr(float t, float dur, float a, float r) {
  // The attack is tested first, so it wins where a short note makes both ramps overlap.
  if (t < a) return t / a;
  if (t > dur - r) return std::max(0.f, (dur - t) / r);
  return 1.f;
}
float Decay(float t, float k) { return std::exp(-t * k); }

// Timbres.
float Sine(float f, float t) { return std::sin(kTau * f * t); }
float Tri(float f, float t) {
  // Starts each period at its peak: p = 0 gives 1, p = 0.5 gives -1.
  float p = std::fmod(f * t, 1.f);
  return 4.f * std::abs(p - 0.5f) - 1.f;
}
// A soft square: odd harmonics, rolled off.
float Square(float f, float t) {
  return Sine(f, t) + Sine(3 * f, t) / 3.f * 0.7f + Sine(5 * f, t) / 5.f * 0.4f;
}
float Bell(float f, float t) {
  return Sine(f, t) * Decay(t, 5.f) + 0.5f * Sine(f * 2.76f, t) * Decay(t, 9.f) +
         0.25f * Sine(f * 5.4f, t) * Decay(t, 14.f);
}
float Pluck(float f, float t) { return (Tri(f, t) * 0.7f + Sine(2 * f, t) * 0.3f) * Decay(t, 6.f); }

void Blip(SynthTrack& tr, float at, float note, float dur, float vol) {
  float f = Midi(note);
  // The release takes 60% of the note, so one of 0.1 s starts to fade at 0.04 s.
  tr.Voice(at, dur, [=](float t) { return vol * Square(f, t) * Adsr(t, dur, 0.004f, dur * 0.6f); });
}
void Chime(SynthTrack& tr, float at, float note, float vol, float dur) {
  float f = Midi(note);
  tr.Voice(at, dur, [=](float t) { return vol * Bell(f, t) * Adsr(t, dur, 0.002f, 0.05f); });
}

}  // namespace synth

namespace {
struct Entry {
  ClipLibrary::Recipe recipe;
  int rate;
};
struct Registry {
  std::mutex mutex;
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, Entry, std::less<>> recipes;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}
}  // namespace

void ClipLibrary::Define(std::string name, Recipe recipe, int rate) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  // Defining a name again replaces its recipe; a rate of zero or less becomes 44100.
  r.recipes[std::move(name)] = Entry{std::move(recipe), rate > 0 ? rate : 44100};
}

bool ClipLibrary::Has(std::string_view name) {
  auto& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  return r.recipes.find(name) != r.recipes.end();
}

ClipSamples ClipLibrary::Synthesize(std::string_view name, float seconds) {
  Entry entry{nullptr, 44100};
  {
    auto& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    // Copied out so that the recipe runs after the lock is released. Workers can then synthesize
    // side by side, and a recipe may itself call Has without a deadlock.
    if (auto it = r.recipes.find(name); it != r.recipes.end()) entry = it->second;
  }
  ClipSamples out;
  out.rate = entry.rate;
  // The negated test also catches NaN, besides zero and negative lengths.
  if (!(seconds > 0.f)) seconds = 0.5f;
  seconds = std::min(seconds, 300.f);
  SynthTrack tr(out.rate, seconds);
  // Seeded again for each clip, so its noise does not depend on what this thread made before.
  synth::tNoise = 12345u + static_cast<uint32_t>(std::hash<std::string_view>{}(name));
  if (entry.recipe) {
    entry.recipe(tr);
  } else {
    synth::Chime(tr, 0.f, 76, 0.25f, std::min(seconds, 0.4f));
  }
  float peak = 0.f;
  for (float v : tr.s) peak = std::max(peak, std::abs(v));
  // Only turns down: a peak of 1.9 gives a gain of 0.5, while a quiet track keeps its level.
  float gain = peak > 0.95f ? 0.95f / peak : 1.f;  // never clip
  out.data.resize(tr.s.size());
  for (size_t i = 0; i < tr.s.size(); ++i) {
    out.data[i] =
        static_cast<int16_t>(std::lround(std::clamp(tr.s[i] * gain, -1.f, 1.f) * 32767.f));
  }
  return out;
}

}  // namespace bl
