// The game's catalogues as a careless designer or an attacker could write them: the mode
// catalogue (content/modes.json) and the car bodies (content/meshes/car_bodies.json). The
// first byte says which; a refusal must say why, and bodies that are taken are meshed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "game/art/CarArt.h"
#include "game/art/CarBodies.h"
#include "game/common/Mode.h"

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
