/*
 * Replaces a scene's "levels" entry with a group holding every level of the named mode.
 * RegisterLevelComponents hooks ExpandLevels into the scene loader; the expander looks the mode
 * up, reads its level files in order and has BuildLevelObject turn each into a child. A ModeLevels
 * component on the group records the mode's name.
 */
#include "game/levels/ModeLevels.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/scene/SceneLoader.h"
#include "game/common/Mode.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelInfo.h"
#include "game/levels/LevelObjects.h"
#include "game/levels/RoadSpan.h"

namespace bl {
namespace {

DataValue Str(std::string s) {
  DataValue v;
  v.kind = DataValue::Kind::String;
  v.s = std::move(s);
  return v;
}

bool ExpandLevels(const DataValue& value, DataValue& out, std::string& error) {
  if (value.kind != DataValue::Kind::String) {
    error = "\"levels\" takes the name of a mode of content/modes.json";
    return false;
  }
  const ModeCatalogue& catalogue = ModeCatalogue::Get();
  const Mode* mode = catalogue.Find(value.s);
  if (!mode) {
    // An error held by the catalogue takes precedence, since a catalogue that failed to load would
    // make a missing mode name misleading.
    error = catalogue.error().empty() ? "content/modes.json has no mode \"" + value.s + "\"" : catalogue.error();
    return false;
  }
  const std::string& content = Engine::Current().contentDir();
  DataValue children;
  children.kind = DataValue::Kind::Array;
  for (int i = 0; i < mode->levelCount(); ++i) {
    std::string path = mode->LevelPath(content, i);
    const auto& o = ModeLevels::override_;
    // The override applies only when both the mode and the zero-based index match; the other
    // levels keep their catalogue paths.
    if (o && o->mode == mode->name && o->levelIndex == i) path = o->path;
    LevelDef level;
    // The level file's own mistake: the line starts with that file, not the scene's.
    if (!ReadLevelFile(path, level, error)) throw SceneError(error);
    children.items.push_back(BuildLevelObject(*mode, i, level));
  }
  DataValue comp;
  comp.kind = DataValue::Kind::Object;
  comp.fields = {{"type", Str("ModeLevels")}, {"mode", Str(mode->name)}};
  DataValue comps;
  comps.kind = DataValue::Kind::Array;
  comps.items.push_back(comp);
  // Starts from a fresh value so that nothing already in out survives.
  out = DataValue{};
  out.kind = DataValue::Kind::Object;
  out.fields = {{"name", Str("Levels")}, {"components", comps}, {"children", children}};
  return true;
}

}  // namespace

void ModeLevels::Reflect(Reflector& r) { r.field("mode", mode); }

void RegisterLevelComponents() {
  // Makes repeated calls harmless: only the first one registers anything.
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  r.Register<LevelInfo>("LevelInfo");
  r.Register<ModeLevels>("ModeLevels");
  r.Register<RoadSpan>("RoadSpan");
  SceneLoader::RegisterExpander("levels", ExpandLevels);
}

}  // namespace bl
