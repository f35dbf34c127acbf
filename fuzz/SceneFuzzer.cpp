// Scene and prefab files as a careless editor or an attacker could write them: parsed,
// checked and built through the component registry of the whole game, with prefabs from
// the shipped content; a scene that loads is woken and run for two frames.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzGame.h"


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Harness& h = bl::fuzz::Game();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (h.scenes().LoadSceneText(text, "fuzz.json", "Fuzz")) h.RunFrames(2);
  // Back to nothing, so that one input's objects do not meet the next one's.
  h.scenes().LoadSceneText(R"({"objects": []})", "empty.json", "Empty");
  h.Frame();
  return 0;
}
