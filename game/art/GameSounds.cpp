/*
 * Builds the game's music and sound effects from oscillators, noise and envelopes instead of
 * recordings. RegisterGameSounds walks the table in Clips and defines each name with its recipe
 * and sample rate. A recipe adds voices to the SynthTrack it is given, and those that need the
 * clip's length work it out from the track's buffer, so the buffer must have its size before the
 * recipe runs. Both music recipes fill in a Song and share RenderSong, which lays down pad, bass,
 * arpeggio and drums bar by bar.
 */
#include "game/art/GameSounds.h"

#include <cmath>
#include <vector>

#include "engine/audio/ClipSynth.h"

namespace bl {
namespace {
using namespace synth;

// --- Music ------------------------------------------------------------------------------

struct Song {
  float bpm;
  int bars;
  std::vector<std::vector<int>> chords;  // one per bar, cycling; MIDI notes
  // Delay of every second arpeggio note, as a fraction of an eighth: at 120 bpm an eighth lasts
  // 0.25 s, so 0.1 makes those notes 0.025 s late.
  float swing;
  bool driving;  // the level loop pushes harder than the menu
};

void Kick(SynthTrack& tr, float at, float vol) {
  tr.Voice(at, 0.25f, [=](float t) {
    // f starts at 155 Hz and sinks towards 45. It is multiplied by t rather than summed over time,
    // so the pitch heard drops faster than f itself.
    float f = 110.f * std::exp(-t * 18.f) + 45.f;
    return vol * std::sin(kTau * f * t) * Decay(t, 12.f);
  });
}
void Snare(SynthTrack& tr, float at, float vol) {
  tr.Voice(at, 0.18f, [=](float t) {
    return vol * (Noise() * 0.8f + Sine(190.f, t) * 0.4f) * Decay(t, 22.f);
  });
}
void Hat(SynthTrack& tr, float at, float vol) {
  // Copied into the lambda and kept there from call to call, so the samples must be computed in
  // time order. Subtracting the previous sample cancels whatever changes slowly.
  float prev = 0.f;
  tr.Voice(at, 0.05f, [=](float t) mutable {
    float n = Noise();
    float hp = n - prev;  // a crude high-pass keeps it bright
    prev = n;
    return vol * hp * Decay(t, 70.f);
  });
}

void RenderSong(SynthTrack& tr, const Song& song) {
  // Set before any voice is added: the last bar's pad lasts 0.3 s beyond the bar and so runs past
  // the end of the song, which is meant to loop.
  tr.wrap = true;
  const float beat = 60.f / song.bpm;
  const float bar = beat * 4.f;
  for (int b = 0; b < song.bars; ++b) {
    // With four chords, bar 4 starts again at chord 0. The list must not be empty, or the
    // remainder divides by zero.
    const auto& chord = song.chords[static_cast<size_t>(b) % song.chords.size()];
    float t0 = b * bar;
    // Pad: the chord held for the bar, soft and slow.
    for (int n : chord) {
      float f = Midi(static_cast<float>(n));
      // The sine sits 0.3% above the triangle, so the two drift in and out of step: at middle C,
      // about 262 Hz, a little under once a second.
      tr.Voice(t0, bar + 0.3f, [=](float t) {
        return 0.045f * (Tri(f, t) + 0.5f * Sine(f * 1.003f, t)) * Adsr(t, bar + 0.3f, 0.25f, 0.5f);
      });
    }
    // Bass on the root, two octaves down, in eighths (driving) or quarters.
    float root = Midi(static_cast<float>(chord[0] - 24));
    int steps = song.driving ? 8 : 4;
    for (int i = 0; i < steps; ++i) {
      float at = t0 + i * bar / steps;
      // A tenth of each step stays silent, which keeps repeated bass notes apart.
      float dur = bar / steps * 0.9f;
      // The driving song jumps an octave on every second eighth: note 57 gives a root of 33, so
      // the bass alternates between 55 and 110 Hz.
      float f = (song.driving && i % 2 == 1) ? root * 2.f : root;
      tr.Voice(at, dur, [=](float t) {
        return 0.11f * (Sine(f, t) + 0.3f * Tri(f, t)) * Adsr(t, dur, 0.005f, 0.05f);
      });
    }
    // Arpeggio up the chord in eighths, an octave up.
    for (int i = 0; i < 8; ++i) {
      float at = t0 + i * beat * 0.5f + ((i % 2) ? song.swing * beat * 0.5f : 0.f);
      // The second half of the bar goes up one more octave, while the chord index runs on without
      // restarting. The chord 60, 64, 67 gives 72, 76, 79, 72, 88, 91, 84, 88.
      int n = chord[static_cast<size_t>(i) % chord.size()] + 12 + ((i / 4) % 2 ? 12 : 0);
      float f = Midi(static_cast<float>(n));
      tr.Voice(at, 0.5f, [=](float t) { return 0.05f * Pluck(f, t); });
    }
    // Drums.
    for (int q = 0; q < 4; ++q) {
      // Kick on the first and third beats, snare on the second and fourth, and a hat on every
      // eighth, softer between the beats. The drums ignore the swing.
      float at = t0 + q * beat;
      if (q % 2 == 0) Kick(tr, at, 0.35f);
      if (q % 2 == 1) Snare(tr, at, song.driving ? 0.12f : 0.07f);
      Hat(tr, at, 0.05f);
      Hat(tr, at + beat * 0.5f, 0.035f);
    }
  }
}

struct Clip {
  const char* name;
  ClipLibrary::Recipe recipe;
};

// engine_loop, tyre_squeal, gear_clunk, crossing_beep, horn, button_click, coin_tick, checkpoint_ping, success_jingle, win, crash,
// hit, phone_ring, menu_music, level_music, car_select, car_unlock, no_cash, quit, dont_quit.
const std::vector<Clip>& Clips() {
  static const std::vector<Clip> clips = {
      {"engine_loop",
       [](SynthTrack& tr) {
         tr.wrap = true;
         // Whole cycles over the clip's length, so the loop joins itself.
         float len = static_cast<float>(tr.s.size()) / tr.rate;
         // A clip of 1.01 s would hold 48.48 cycles at 48 Hz; rounding to 48 gives about 47.5 Hz.
         // The overtones are whole multiples of f, so they meet at the seam as well.
         float f = std::round(48.f * len) / len, fire = std::round(24.f * len) / len;
         tr.Voice(0, len, [=](float t) {
           float body =
               Sine(f, t) + 0.6f * Sine(2 * f, t) + 0.35f * Tri(3 * f, t) + 0.15f * Sine(5 * f, t);
           float pulse = 0.75f + 0.25f * Sine(fire, t);
           return 0.22f * body * pulse + 0.02f * Noise();
         });
       }},
      // Rubber sliding on asphalt: a band of noise with a wavering whine, looped while the
      // tyres are past their grip.
      {"tyre_squeal",
       [](SynthTrack& tr) {
         tr.wrap = true;
         float len = static_cast<float>(tr.s.size()) / tr.rate;
         // Whine and wobble both get whole cycles, so each is back at its starting phase when the
         // clip repeats.
         float f = std::round(1250.f * len) / len, wob = std::round(7.f * len) / len;
         float lo = 0.f, band = 0.f;
         tr.Voice(0, len, [=](float t) mutable {
           float n = Noise();
           // lo trails the noise, n - lo keeps the quick part, and band smooths that again. The
           // factors apply per sample, so another sample rate would shift the band.
           lo += (n - lo) * 0.35f;  // a high-passed and low-passed band
           band += ((n - lo) - band) * 0.5f;
           float whine = Sine(f + 40.f * Sine(wob, t), t) + 0.4f * Sine(2.f * f, t);
           return 0.2f * whine * (0.8f + 0.2f * Sine(wob, t)) + 0.12f * band;
         });
       }},
      // The gear lever going in: a low knock and a click.
      {"gear_clunk",
       [](SynthTrack& tr) {
         tr.Voice(0, 0.2f, [](float t) {
           float f = 90.f + 80.f * Decay(t, 30.f);
           return 0.55f * std::sin(kTau * f * t) * Decay(t, 25.f) + 0.25f * Noise() * Decay(t, 120.f);
         });
         tr.Voice(0.05f, 0.05f, [](float t) { return 0.2f * Sine(2400.f, t) * Decay(t, 150.f); });
       }},
      // A pelican crossing's go signal: quick beeps while people may cross.
      {"crossing_beep",
       [](SynthTrack& tr) {
         tr.wrap = true;
         // Beeps start at 0, 0.25, 0.5 and 0.75 s, so the beat stays even across the seam only in
         // a clip 1 s long.
         for (int i = 0; i < 4; ++i) {
           tr.Voice(i * 0.25f, 0.09f, [](float t) { return 0.35f * Square(1800.f, t) * Adsr(t, 0.09f, 0.004f, 0.02f); });
         }
       }},
      {"horn",
       [](SynthTrack& tr) {
         float len = static_cast<float>(tr.s.size()) / tr.rate;
         tr.Voice(0, len, [=](float t) {
           // tanh holds the sum of the two squares within 1, so the chord cannot grow past 0.22
           // times its envelope.
           float v = Square(392.f, t) + Square(494.f, t);
           return 0.22f * std::tanh(1.5f * v) * Adsr(t, len, 0.02f, 0.12f);
         });
       }},
      {"button_click",
       [](SynthTrack& tr) {
         tr.Voice(0, 0.06f, [](float t) {
           return (0.35f * Sine(1800.f, t) + 0.25f * Noise()) * Decay(t, 90.f);
         });
       }},
      {"coin_tick",
       [](SynthTrack& tr) {
         Chime(tr, 0.f, 88, 0.35f, 0.45f);
         Chime(tr, 0.07f, 95, 0.3f, 0.4f);
       }},
      {"checkpoint_ping",
       [](SynthTrack& tr) {
         Chime(tr, 0.f, 81, 0.4f, 0.5f);
         Chime(tr, 0.f, 88, 0.2f, 0.5f);
       }},
      {"success_jingle",
       [](SynthTrack& tr) {
         // The four notes start 0.14 s apart, the last at 0.42 s; the same notes then sound
         // together as a chord from 0.6 to 2.15 s.
         int notes[] = {72, 76, 79, 84};
         for (int i = 0; i < 4; ++i)
           Blip(tr, i * 0.14f, static_cast<float>(notes[i]), 0.22f, 0.14f);
         for (int i = 0; i < 4; ++i) Chime(tr, i * 0.14f, static_cast<float>(notes[i] + 12), 0.08f);
         for (int n : {72, 76, 79, 84}) {
           float f = Midi(static_cast<float>(n));
           tr.Voice(0.6f, 1.55f,
                    [=](float t) { return 0.09f * Square(f, t) * Adsr(t, 1.55f, 0.01f, 1.0f); });
         }
         Chime(tr, 0.6f, 96, 0.15f, 1.2f);
       }},
      {"win",
       [](SynthTrack& tr) {
         Blip(tr, 0.f, 67, 0.15f, 0.15f);
         Blip(tr, 0.15f, 72, 0.15f, 0.15f);
         for (int n : {72, 76, 79}) {
           float f = Midi(static_cast<float>(n));
           tr.Voice(0.3f, 0.85f,
                    [=](float t) { return 0.1f * Square(f, t) * Adsr(t, 0.85f, 0.01f, 0.5f); });
         }
       }},
      {"crash",
       [](SynthTrack& tr) {
         float lp = 0.f;
         // lp is held by reference here, unlike the filters above, so the lambda may run only
         // while this recipe is still executing. The shrinking cut makes the noise duller as the
         // crash fades.
         tr.Voice(0, 0.8f, [&](float t) {
           float cut = 0.5f * Decay(t, 4.f) + 0.05f;
           lp += (Noise() - lp) * cut;
           float thump = std::sin(kTau * (60.f + 60.f * Decay(t, 20.f)) * t) * Decay(t, 8.f);
           return (0.7f * lp + 0.5f * thump) * Decay(t, 4.5f);
         });
         // Six chimes from note 90 up to 105, starting between 0.02 and 0.27 s.
         for (int i = 0; i < 6; ++i)
           Chime(tr, 0.02f + i * 0.05f, 90.f + i * 3.f, 0.04f, 0.25f);  // glass
       }},
      {"hit",
       [](SynthTrack& tr) {
         tr.Voice(0, 0.4f, [](float t) {
           float f = 40.f + 60.f * Decay(t, 15.f);
           return (0.6f * std::sin(kTau * f * t) + 0.25f * Noise() * Decay(t, 30.f)) *
                  Decay(t, 9.f);
         });
       }},
      {"phone_ring",
       [](SynthTrack& tr) {
         for (float at : {0.f, 0.6f}) {
           tr.Voice(at, 0.4f, [](float t) {
             // Swings the volume between nothing and full 20 times a second, eight swells in each
             // 0.4 s ring.
             float ring = 0.5f + 0.5f * Sine(20.f, t);
             return 0.18f * (Sine(440.f, t) + Sine(480.f, t)) * ring * Adsr(t, 0.4f, 0.01f, 0.03f);
           });
         }
       }},
      {"menu_music",
       [](SynthTrack& tr) {
         float len = static_cast<float>(tr.s.size()) / tr.rate;
         Song s{120.f, 16, {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}, 0.1f, false};
         // Replaces the tempo given above, which therefore has no effect. 16 bars are 64 beats, so
         // a 32 s clip would play at 120 bpm.
         s.bpm = 60.f * 4.f * s.bars / len;  // the bars fill the clip exactly
         RenderSong(tr, s);
       }},
      {"level_music",
       [](SynthTrack& tr) {
         float len = static_cast<float>(tr.s.size()) / tr.rate;
         Song s{100.f, 20, {{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}}, 0.f, true};
         s.bpm = 60.f * 4.f * s.bars / len;
         RenderSong(tr, s);
       }},
      {"car_select",
       [](SynthTrack& tr) {
         tr.Voice(0, 0.3f, [](float t) {
           float f = 500.f + 900.f * t / 0.3f;
           return 0.25f * Sine(f, t) * Adsr(t, 0.3f, 0.005f, 0.15f);
         });
         Chime(tr, 0.12f, 91, 0.12f, 0.45f);
       }},
      {"car_unlock",
       [](SynthTrack& tr) {
         int notes[] = {67, 71, 74, 79, 83, 86};
         for (int i = 0; i < 6; ++i)
           Chime(tr, i * 0.09f, static_cast<float>(notes[i]), 0.22f, 0.8f);
         // A shimmer under the last chime: the 6 Hz sine crosses zero twice a cycle, so the noise
         // swells twelve times a second.
         tr.Voice(0.5f, 0.9f,
                  [](float t) { return 0.05f * Noise() * Sine(6.f, t) * Decay(t, 4.f); });
       }},
      {"no_cash",
       [](SynthTrack& tr) {
         Blip(tr, 0.f, 50, 0.22f, 0.2f);
         Blip(tr, 0.26f, 45, 0.3f, 0.2f);
       }},
      {"quit",
       [](SynthTrack& tr) {
         Blip(tr, 0.f, 72, 0.2f, 0.15f);
         Blip(tr, 0.22f, 65, 0.4f, 0.15f);
       }},
      {"dont_quit",
       [](SynthTrack& tr) {
         // The two notes of "quit" in the opposite order, rising instead of falling.
         Blip(tr, 0.f, 65, 0.18f, 0.15f);
         Blip(tr, 0.2f, 72, 0.28f, 0.15f);
       }},
  };
  return clips;
}
}  // namespace

void RegisterGameSounds() {
  for (auto& c : Clips()) {
    // The rate hangs on the name: any clip with "music" in it gets 22050.
    std::string_view name = c.name;
    // Music is soft and low; half the rate halves its memory.
    ClipLibrary::Define(c.name, c.recipe,
                        name.find("music") != std::string_view::npos ? 22050 : 44100);
  }
}

}  // namespace bl
