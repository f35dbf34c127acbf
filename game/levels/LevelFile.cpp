#include "game/levels/LevelFile.h"

#include <cmath>
#include <sstream>

#include "engine/scene/SceneLoader.h"

namespace bl {
namespace {

using Kind = DataValue::Kind;

// Reads the fields of one level, naming the file and the field of any mistake.
class Reader {
 public:
  Reader(const std::string& file, std::string& error) : file_(file), error_(error) {}

  bool Fail(const std::string& field, const std::string& what) {
    if (error_.empty()) error_ = file_ + ": " + field + ": " + what;
    return false;
  }
  bool ok() const { return error_.empty(); }

  // Only the named fields may appear.
  void Known(const DataValue& obj, const std::string& where, std::initializer_list<const char*> keys) {
    for (auto& [k, v] : obj.fields) {
      bool known = false;
      for (auto* n : keys) known = known || k == n;
      if (!known) Fail(where + (where.empty() ? "" : ".") + k, "unknown field");
    }
  }
  bool Number(const DataValue* v, const std::string& field, float& out, float lo, float hi) {
    if (!v) return true;
    if (!v->isNumber()) return Fail(field, std::string("expected a number, found ") + DataValue::KindName(v->kind));
    double d = v->number();
    if (!std::isfinite(d) || d < lo || d > hi) {
      std::ostringstream m;
      m << d << " is outside " << lo << " to " << hi;
      return Fail(field, m.str());
    }
    out = static_cast<float>(d);
    return true;
  }
  bool Vec2(const DataValue* v, const std::string& field, glm::vec2& out, float lo, float hi) {
    if (!v) return true;
    if (v->kind != Kind::Array || v->items.size() != 2) return Fail(field, "expected [x, z]");
    return Number(&v->items[0], field + "[0]", out.x, lo, hi) && Number(&v->items[1], field + "[1]", out.y, lo, hi);
  }
  bool Bool(const DataValue* v, const std::string& field, bool& out) {
    if (!v) return true;
    if (v->kind != Kind::Bool) return Fail(field, "expected true or false");
    out = v->b;
    return true;
  }
  bool String(const DataValue* v, const std::string& field, std::string& out) {
    if (!v) return true;
    if (v->kind != Kind::String) return Fail(field, std::string("expected a string, found ") + DataValue::KindName(v->kind));
    out = v->s;
    return true;
  }
  // Items of one list: the shipped levels use a dozen at most; the road markings compare
  // every pad with the route and the bays, so many more would make a level load for minutes.
  static constexpr size_t kMaxItems = 64;

  const DataValue* Array(const DataValue& obj, const char* key) {
    const DataValue* v = obj.find(key);
    if (v && v->kind != Kind::Array) {
      Fail(key, "expected a list");
      return nullptr;
    }
    if (v && v->items.size() > kMaxItems && std::string_view(key) != "objects") {
      Fail(key, std::to_string(v->items.size()) + " items is too many (limit " + std::to_string(kMaxItems) + ")");
      return nullptr;
    }
    return v;
  }
  bool Object(const DataValue& v, const std::string& field) {
    return v.kind == Kind::Object || Fail(field, "expected an object");
  }

  static constexpr float kWorld = 2000.f;  // metres from the level's origin, either way

  bool Place(const DataValue& v, const std::string& field, LevelPlace& out) {
    if (!v.find("at")) return Fail(field + ".at", "missing");
    return Vec2(v.find("at"), field + ".at", out.at, -kWorld, kWorld) &&
           Number(v.find("heading"), field + ".heading", out.heading, -720.f, 720.f);
  }
  bool Size(const DataValue& v, const std::string& field, glm::vec2& out, float lo, float hi) {
    if (!v.find("size")) return Fail(field + ".size", "missing");
    return Vec2(v.find("size"), field + ".size", out, lo, hi);
  }

 private:
  const std::string& file_;
  std::string& error_;
};

std::string Item(const char* list, size_t i) { return std::string(list) + "[" + std::to_string(i) + "]"; }

}  // namespace

bool ParseLevel(std::string_view text, const std::string& file, LevelDef& out, std::string& error) {
  DataValue root;
  std::string err;
  if (!ParseData(text, root, err)) {
    error = file + ": malformed JSON: " + err;
    return false;
  }
  return ReadLevel(root, file, out, error);
}

bool ReadLevel(const DataValue& root, const std::string& file, LevelDef& out, std::string& error) {
  error.clear();
  Reader r(file, error);
  if (root.kind != Kind::Object) return r.Fail("(top)", "a level is an object");
  r.Known(root, "", {"instructions", "par", "lesson", "start", "ground", "goal", "bays", "parked", "kerbs",
                     "cones", "trees", "arrows", "objects", "route"});
  LevelDef L;
  L.file = file;
  r.String(root.find("instructions"), "instructions", L.instructions);
  r.Number(root.find("par"), "par", L.par, 0.f, 36000.f);
  if (const DataValue* lesson = root.find("lesson"); lesson && r.Object(*lesson, "lesson")) {
    r.Known(*lesson, "lesson", {"fillerAmount", "showInstructions", "showHealthBar", "barIcon"});
    r.Number(lesson->find("fillerAmount"), "lesson.fillerAmount", L.lesson.fillerAmount, 0.f, 1.f);
    r.Bool(lesson->find("showInstructions"), "lesson.showInstructions", L.lesson.showInstructions);
    r.Bool(lesson->find("showHealthBar"), "lesson.showHealthBar", L.lesson.showHealthBar);
    r.String(lesson->find("barIcon"), "lesson.barIcon", L.lesson.barIcon);
  }
  if (const DataValue* start = root.find("start"); !start) {
    r.Fail("start", "missing: where the car starts");
  } else if (r.Object(*start, "start")) {
    r.Known(*start, "start", {"at", "heading"});
    r.Place(*start, "start", L.start);
  }
  if (const DataValue* ground = r.Array(root, "ground")) {
    for (size_t i = 0; i < ground->items.size() && r.ok(); ++i) {
      const DataValue& g = ground->items[i];
      const std::string f = Item("ground", i);
      if (!r.Object(g, f)) break;
      r.Known(g, f, {"at", "size", "heading"});
      LevelDef::Pad pad;
      r.Place(g, f, pad) && r.Size(g, f, pad.size, 0.5f, 2 * Reader::kWorld);
      L.ground.push_back(pad);
    }
  }
  if (const DataValue* goal = root.find("goal"); !goal) {
    r.Fail("goal", "missing: the bay or destination that ends the level");
  } else if (r.Object(*goal, "goal")) {
    r.Known(*goal, "goal", {"kind", "at", "heading", "size", "kerbSide"});
    std::string kind = "bay";
    r.String(goal->find("kind"), "goal.kind", kind);
    if (kind == "bay") {
      L.goal.kind = LevelDef::GoalKind::Bay;
    } else if (kind == "parallel") {
      L.goal.kind = LevelDef::GoalKind::Parallel;
    } else if (kind == "zone") {
      L.goal.kind = LevelDef::GoalKind::Zone;
    } else {
      r.Fail("goal.kind", "\"" + kind + "\" is not one of \"bay\", \"parallel\", \"zone\"");
    }
    // A goal the car cannot fit in can never be reached.
    r.Place(*goal, "goal", L.goal) && r.Size(*goal, "goal", L.goal.size, 1.5f, 50.f);
    float side = 1;
    r.Number(goal->find("kerbSide"), "goal.kerbSide", side, -1.f, 1.f);
    if (side != 1.f && side != -1.f) r.Fail("goal.kerbSide", "expected 1 (right) or -1 (left)");
    L.goal.kerbSide = side < 0 ? -1 : 1;
  }
  if (const DataValue* bays = r.Array(root, "bays")) {
    for (size_t i = 0; i < bays->items.size() && r.ok(); ++i) {
      const std::string f = Item("bays", i);
      if (!r.Object(bays->items[i], f)) break;
      r.Known(bays->items[i], f, {"at", "heading", "size"});
      LevelDef::Pad bay;
      r.Place(bays->items[i], f, bay) && r.Size(bays->items[i], f, bay.size, 0.5f, 50.f);
      L.bays.push_back(bay);
    }
  }
  if (const DataValue* parked = r.Array(root, "parked")) {
    for (size_t i = 0; i < parked->items.size() && r.ok(); ++i) {
      const std::string f = Item("parked", i);
      const DataValue& p = parked->items[i];
      if (!r.Object(p, f)) break;
      r.Known(p, f, {"kind", "at", "heading"});
      LevelDef::Parked car;
      r.Place(p, f, car);
      r.String(p.find("kind"), f + ".kind", car.kind);
      if (car.kind != "car" && car.kind != "van" && car.kind != "pickup") {
        r.Fail(f + ".kind", "\"" + car.kind + "\" is not one of \"car\", \"van\", \"pickup\"");
      }
      L.parked.push_back(car);
    }
  }
  if (const DataValue* kerbs = r.Array(root, "kerbs")) {
    for (size_t i = 0; i < kerbs->items.size() && r.ok(); ++i) {
      const std::string f = Item("kerbs", i);
      const DataValue& k = kerbs->items[i];
      if (!r.Object(k, f)) break;
      r.Known(k, f, {"at", "heading", "length"});
      LevelDef::Kerb kerb;
      r.Place(k, f, kerb);
      if (!k.find("length")) r.Fail(f + ".length", "missing");
      r.Number(k.find("length"), f + ".length", kerb.length, 0.2f, 2 * Reader::kWorld);
      L.kerbs.push_back(kerb);
    }
  }
  for (auto [key, list] : {std::pair{"cones", &L.cones}, std::pair{"trees", &L.trees}}) {
    if (const DataValue* pts = r.Array(root, key)) {
      for (size_t i = 0; i < pts->items.size() && r.ok(); ++i) {
        glm::vec2 p{0.f};
        r.Vec2(&pts->items[i], Item(key, i), p, -Reader::kWorld, Reader::kWorld);
        list->push_back(p);
      }
    }
  }
  if (const DataValue* arrows = r.Array(root, "arrows")) {
    for (size_t i = 0; i < arrows->items.size() && r.ok(); ++i) {
      const std::string f = Item("arrows", i);
      if (!r.Object(arrows->items[i], f)) break;
      r.Known(arrows->items[i], f, {"at", "heading"});
      LevelPlace a;
      r.Place(arrows->items[i], f, a);
      L.arrows.push_back(a);
    }
  }
  if (const DataValue* objects = r.Array(root, "objects")) {
    for (size_t i = 0; i < objects->items.size() && r.ok(); ++i) r.Object(objects->items[i], Item("objects", i));
    L.objects = *objects;
  } else {
    L.objects.kind = Kind::Array;
  }
  if (const DataValue* route = r.Array(root, "route"); !route || route->items.empty()) {
    r.Fail("route", "missing: the autopilot's drive to the goal proves the level can be played");
  } else {
    for (size_t i = 0; i < route->items.size() && r.ok(); ++i) {
      const std::string f = Item("route", i);
      const DataValue& s = route->items[i];
      if (!r.Object(s, f)) break;
      r.Known(s, f, {"to", "reverse", "speed", "press", "wait"});
      LevelDef::Step step;
      if (!s.find("to")) r.Fail(f + ".to", "missing");
      r.Vec2(s.find("to"), f + ".to", step.to, -Reader::kWorld, Reader::kWorld);
      r.Bool(s.find("reverse"), f + ".reverse", step.reverse);
      r.Number(s.find("speed"), f + ".speed", step.speed, 0.f, 120.f);
      r.String(s.find("press"), f + ".press", step.press);
      r.Number(s.find("wait"), f + ".wait", step.wait, 0.f, 600.f);
      L.route.push_back(step);
    }
  }
  if (!r.ok()) return false;
  out = std::move(L);
  return true;
}

bool ReadLevelFile(const std::string& path, LevelDef& out, std::string& error) {
  DataValue root;
  return SceneLoader::ReadFile(path, root, error) && ReadLevel(root, path, out, error);
}

}  // namespace bl
