// Scene and prefab files as a careless editor or an attacker could write them: parsed,
// checked and built through the component registry of the whole game, with prefabs from
// the shipped content; a scene that loads must draw what it names, and is woken and run for
// two frames. Strings are swapped for the real asset names and near misses of them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/AssetNames.h"
#include "fuzz/FuzzGame.h"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  bl::fuzz::Game();  // the libraries hold the game's names once it is made
  return bl::fuzz::MutateNames(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Harness& h = bl::fuzz::Game();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (h.scenes().LoadSceneText(text, "fuzz.json", "Fuzz")) {
    bl::fuzz::CheckDrawsWhatItNames(h.world());
    h.RunFrames(2);
  }
  // Back to nothing, so that one input's objects do not meet the next one's.
  h.scenes().LoadSceneText(R"({"objects": []})", "empty.json", "Empty");
  h.Frame();
  return 0;
}
