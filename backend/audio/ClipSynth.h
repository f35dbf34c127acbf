#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace bl {

// A clip's samples: mono, 16-bit.
struct ClipSamples {
  int rate = 44100;
  std::vector<int16_t> data;
  float seconds() const { return rate > 0 ? static_cast<float>(data.size()) / rate : 0.f; }
};

// Makes the game's sounds from their names, `seconds` long (the clip table's length):
// engine_loop, horn, button_click, coin_tick, success_jingle, crash, hit, checkpoint_ping,
// phone_ring, menu_music, level_music, car_select, car_unlock, no_cash, quit, dont_quit,
// win. Loops (the engine and the music) end where they begin, so they repeat without a
// click. Any other name gets a short soft tone. Deterministic: the same name and length
// always give the same samples.
ClipSamples SynthesizeClip(std::string_view name, float seconds);

// Whether a name has a sound of its own (rather than the fallback tone).
bool HasRecipe(std::string_view name);

}  // namespace bl
