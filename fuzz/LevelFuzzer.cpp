// Level files as a designer (or an attacker) could write them: read with their own ranges,
// made into the level's objects as the mode scene does, built through the component
// registry and, when they load, checked to draw what they name, switched on and run for two
// frames.
// Strings are swapped for the real asset names and near misses of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "fuzz/AssetNames.h"
#include "fuzz/FuzzGame.h"
#include "game/common/Mode.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelObjects.h"

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  bl::fuzz::Game();
  return bl::fuzz::MutateNames(data, size, maxSize, seed);
}

namespace {

const bl::DataValue& ModeSceneStandIns() {
  static const bl::DataValue made = [] {
    bl::DataValue v;
    std::string error;
    if (!bl::ParseData(R"({"name": "Mode Scene", "children": [
        {"name": "Controls", "id": "hud-controls"},
        {"name": "Camera", "components": [{"type": "Animation", "id": "camera-anim"}]}]})",
                       v, error)) {
      __builtin_trap();
    }
    return v;
  }();
  return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  bl::Harness& h = bl::fuzz::Game();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  bl::LevelDef level;
  std::string error;
  if (!bl::ParseLevel(text, "fuzz.json", level, error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  const auto& modes = bl::ModeCatalogue::Get().modes();
  if (modes.empty()) __builtin_trap();
  // Each goal kind has its mode: a bay for lessons, a destination for the others.
  const bl::Mode& mode = modes[size % modes.size()];
  bl::DataValue scene;
  scene.kind = bl::DataValue::Kind::Object;
  bl::DataValue objects;
  objects.kind = bl::DataValue::Kind::Array;
  // What a level's own objects name in its mode scene: the controls and the goal's camera.
  objects.items.push_back(ModeSceneStandIns());
  objects.items.push_back(bl::BuildLevelObject(mode, 0, level));
  scene.fields.emplace_back("objects", std::move(objects));
  if (h.scenes().LoadSceneData(scene, "fuzz.json", "Fuzz")) {
    bl::fuzz::CheckDrawsWhatItNames(h.world());
    // Switched on, as the level set-up does: its bodies meet, its scripts wake.
    if (bl::GameObject* group = h.Find("Level 1")) group->SetActive(true);
    h.RunFrames(2);
  }
  h.scenes().LoadSceneText(R"({"objects": []})", "empty.json", "Empty");
  h.Frame();
  return 0;
}
