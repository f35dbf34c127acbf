/*
 * Reads a level from JSON text, parsed data or a file into a LevelDef and checks its fields
 * against their limits. ParseLevel and ReadLevelFile only obtain the data tree; both then go
 * through ReadLevel, which drives the Reflect methods and turns a SceneError into a returned
 * message. Placed items reflect the shared LevelPlace part for position and heading, then add
 * their own fields. On failure the caller's LevelDef is left as it was.
 */
#include "game/levels/LevelFile.h"

#include <fmt/format.h>

#include "engine/core/Reflector.h"
#include "engine/render/TextureLibrary.h"
#include "engine/scene/SceneLoader.h"

namespace bl {

BL_ENUM_NAMES(LevelDef::GoalKind, {"bay", LevelDef::GoalKind::Bay},
              {"parallel", LevelDef::GoalKind::Parallel}, {"zone", LevelDef::GoalKind::Zone});

namespace {

constexpr float kWorld = 2000.f;  // metres from the level's origin, either way
constexpr Range kOnGround = Range::Between(-kWorld, kWorld);
// Items of one list: the shipped levels use a dozen at most; the road markings compare
// every pad with the route and the bays, so many more would make a level load for minutes.
constexpr Range kItems = Range::Between(0, 64);

}  // namespace

void LevelPlace::Reflect(Reflector& r) {
  r.required("at").field("at", at, kOnGround).field("heading", heading, Range::Between(-720, 720));
}

void LevelDef::Pad::Reflect(Reflector& r) {
  LevelPlace::Reflect(r);
  r.required("size").field("size", size, Range::Between(0.5, 50));
}

void LevelDef::Ground::Reflect(Reflector& r) {
  LevelPlace::Reflect(r);
  // 2 * kWorld is 4000, the full span from -2000 to 2000, so one piece of ground can cover every
  // allowed position.
  r.required("size").field("size", size, Range::Between(0.5, 2 * kWorld));
}

void LevelDef::Goal::Reflect(Reflector& r) {
  r.field("kind", kind);
  LevelPlace::Reflect(r);
  // A goal the car cannot fit in can never be reached.
  r.required("size").field("size", size, Range::Between(1.5, 50));
  // The value is a side, so 0 and larger numbers are refused as well.
  r.field("kerbSide", kerbSide).rule("kerbSide", kerbSide == 1 || kerbSide == -1, kerbSide, "1 (right) or -1 (left)");
}

void LevelDef::Parked::Reflect(Reflector& r) {
  LevelPlace::Reflect(r);
  r.field("kind", kind).known("kind", kind == "car" || kind == "van" || kind == "pickup", kind,
                              "\"car\", \"van\" or \"pickup\"");
}

void LevelDef::Kerb::Reflect(Reflector& r) {
  LevelPlace::Reflect(r);
  r.required("length").field("length", length, Range::Between(0.2, 2 * kWorld));
}

void LevelDef::Lesson::Reflect(Reflector& r) {
  r.field("fillerAmount", fillerAmount, Range::Between(0, 1))
      .field("showInstructions", showInstructions)
      .field("showHealthBar", showHealthBar)
      .field("barIcon", barIcon)
      .known("barIcon", KnownPicture(barIcon), barIcon, kPictureLimit);
}

void LevelDef::Step::Reflect(Reflector& r) {
  r.required("to").field("to", to, kOnGround).field("reverse", reverse);
  r.field("speed", speed, Range::Between(0, 120)).field("press", press);
  r.field("wait", wait, Range::Between(0, 600));
}

void LevelDef::Reflect(Reflector& r) {
  r.field("instructions", instructions).field("par", par, Range::Between(0, 36000)).field("lesson", lesson);
  r.required("start").field("start", start);
  r.field("ground", ground).count("ground", ground.size(), kItems);
  r.required("goal").field("goal", goal);
  r.field("bays", bays).count("bays", bays.size(), kItems);
  r.field("parked", parked).count("parked", parked.size(), kItems);
  r.field("kerbs", kerbs).count("kerbs", kerbs.size(), kItems);
  r.field("cones", cones, kOnGround).count("cones", cones.size(), kItems);
  r.field("trees", trees, kOnGround).count("trees", trees.size(), kItems);
  r.field("arrows", arrows).count("arrows", arrows.size(), kItems);
  // The level's scene objects stay data: the mode scene's loader reads them.
  DataList list;
  r.field("objects", list);
  // Entries are checked only for being objects; their contents are left to the scene's loader. The
  // path is set by hand so that a message points at the entry, "objects" and "[2]" for the third
  // one.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].kind == DataValue::Kind::Object) continue;
    r.context().fieldPath = {"objects", fmt::format("[{}]", i)};
    r.context().Fail("expected an object");
  }
  // Without a list, `objects` keeps the empty array kind that ReadLevel gave it.
  if (list.list) objects = *list.list;
  // The autopilot's drive to the goal proves the level can be played.
  r.required("route").field("route", route).count("route", route.size(), Range::Between(1, 64));
}

bool ParseLevel(std::string_view text, const std::string& file, LevelDef& out, std::string& error) {
  DataValue root;
  std::string err;
  if (!ParseData(text, root, err)) {
    error = file + ": malformed JSON: " + err;
    return false;
  }
  return ReadLevel(root, file, out, error);
}

// Everything is read into a local level and moved to `out` only after the whole read succeeds, so
// a bad field halfway through cannot leave a half-filled level behind. `error` is cleared first
// and stays empty on success.
bool ReadLevel(const DataValue& root, const std::string& file, LevelDef& out, std::string& error) {
  error.clear();
  LevelDef level;
  level.objects.kind = DataValue::Kind::Array;
  ReadContext ctx;
  ctx.file = file;
  ctx.objectPath = "level";
  try {
    ReadValue(root, level, ctx);
  } catch (const SceneError& e) {
    error = e.what();
    return false;
  }
  level.file = file;
  out = std::move(level);
  return true;
}

bool ReadLevelFile(const std::string& path, LevelDef& out, std::string& error) {
  DataValue root;
  // The order matters: if the file cannot be read, ReadLevel does not run, and so does not clear
  // the error that ReadFile reported.
  return SceneLoader::ReadFile(path, root, error) && ReadLevel(root, path, out, error);
}

}  // namespace bl
