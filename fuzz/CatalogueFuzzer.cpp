// The game's catalogues as a careless designer or an attacker could write them: the mode
// catalogue (content/modes.json) and the car bodies (content/meshes/car_bodies.json). The
// first byte says which; a refusal must say why, a catalogue that is taken gives each mode
// a progress key of its own and none of the game's, and bodies that are taken are meshed.
// Strings are swapped for the real names of modes, scenes and saved keys, and near misses.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "game/art/CarArt.h"
#include "game/art/CarBodies.h"
#include "game/common/Mode.h"
#include "fuzz/AssetNames.h"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = {"coins", "Music", "Controls", "UnlockedCar1", "CarColor3", "Level7",
                                    "DrivingLevelsUnlocked", "AdvancedLevelsUnlocked", "OneTouchLevelsUnlocked",
                                    "CarEscapeLevelsUnlocked", "Career", "Advanced", "One Touch", "CarEscape",
                                    "Menu", "Start", "car_body_0", "paint"};
    bl::fuzz::AddFiles(out, "levels");
    return out;
  }();
  return bl::fuzz::MutateNames(data + (size ? 1 : 0), size ? size - 1 : 0, maxSize ? maxSize - 1 : 0, seed, names) +
         (size ? 1 : 0);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  if (data[0] % 2 == 0) {
    bl::ModeCatalogue catalogue;
    if (!bl::ModeCatalogue::Parse(text, "modes.json", catalogue, error)) {
      if (error.empty() || error.find('\n') != std::string::npos)
        __builtin_trap();  // one line, always
      return 0;
    }
    std::vector<const bl::Mode*> all;
    for (const auto* list : {&catalogue.modes(), &catalogue.puzzles()}) {
      for (const bl::Mode& m : *list) all.push_back(&m);
    }
    for (size_t i = 0; i < all.size(); ++i) {
      // A key shared, or the purse's own, would let one mode's progress overwrite another's.
      if (all[i]->progressKey == "coins" || all[i]->name == "Menu" || all[i]->name == "Start") __builtin_trap();
      for (size_t j = 0; j < i; ++j) {
        if (all[i]->progressKey == all[j]->progressKey || all[i]->name == all[j]->name) __builtin_trap();
      }
    }
    for (const bl::Mode& m : catalogue.modes()) {
      for (int i = -1; i <= m.levelCount(); ++i) {
        (void)m.LevelPath("content", i);
        (void)m.UnlockedAfter(i, m.levelCount());
        (void)m.LevelCoins(i < 0 ? 0 : i);
      }
    }
    return 0;
  }
  std::vector<bl::CarBody> bodies;
  if (!bl::ParseCarBodies(text, "car_bodies.json", bodies, error)) {
    if (error.empty() || error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
  }
  for (const bl::CarBody& body : bodies) {
    bl::MeshBuilder b;
    bl::BuildCarBody(b, body);
  }
  return 0;
}
