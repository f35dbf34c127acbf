/*
 * Reads the garage cars' bodies from JSON into CarBody records and refuses the whole file at the
 * first fault. ParseCarBodies parses the text and hands the tree to ReadCarBodies, which runs
 * ReadBody on each entry in turn. They share one Reader, which checks values against their limits
 * and writes the error text, so a failed check just travels up as false. Finished bodies gather in
 * a local list that replaces the caller's once the last has passed.
 */
#include "game/art/CarBodies.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <fmt/format.h>

#include "engine/scene/DataValue.h"

namespace bl {
namespace {

using Kind = DataValue::Kind;

// Metres from the car's origin: a van is 5.3 m long and 2.5 m high.
constexpr double kReach = 10;

// Keeps references to the caller's file name and error string, so it must not outlive them. A
// successful read leaves the error string as it was.
class Reader {
 public:
  Reader(const std::string& file, std::string& error) : file_(file), error_(error) {}

  std::string where;  // the body being read

  // Returns false so that a check can report and leave in one statement. List returns a pointer,
  // so it drops this result and returns null instead.
  bool Fail(const std::string& field, const std::string& what) {
    error_ = file_ + ": " + where + ": " + field + ": " + what;
    return false;
  }
  // Without this a misspelt optional key, say "sil", would pass unnoticed and leave the field at
  // its default.
  bool Known(const DataValue& obj, std::initializer_list<const char*> keys) {
    for (const auto& field : obj.fields) {
      const std::string& k = field.first;
      if (std::none_of(keys.begin(), keys.end(), [&k](const char* n) { return k == n; })) {
        return Fail(k, "unknown field");
      }
    }
    return true;
  }
  // A number from lo to hi (above lo when `aboveLo`).
  bool Number(const DataValue& v, const std::string& field, float& out, double lo, double hi,
              bool aboveLo = false) {
    if (!v.isNumber())
      return Fail(field, std::string("expected a number, found ") + DataValue::KindName(v.kind));
    const double d = v.number();
    // NaN compares false with both limits, so isfinite is what keeps it out. With `aboveLo` the
    // lower limit itself is refused: a sill of 0 passes, a wheelRadius of 0 does not.
    if (!std::isfinite(d) || (aboveLo ? d <= lo : d < lo) || d > hi) {
      return Fail(field, fmt::format("{} is out of range (limit: {} {} {} {})", d,
                                     aboveLo ? "above" : "from", lo, aboveLo ? "up to" : "to", hi));
    }
    out = static_cast<float>(d);
    return true;
  }
  const DataValue* List(const DataValue& obj, const char* key, size_t minItems) {
    const DataValue* v = obj.find(key);
    if (!v || v->kind != Kind::Array) {
      Fail(key, "expected a list");
      return nullptr;
    }
    if (v->items.size() < minItems) {
      Fail(key, fmt::format("{} items is too few (limit: at least {})", v->items.size(), minItems));
      return nullptr;
    }
    return v;
  }
  // `out` must have room for `n` floats. On failure the values before the bad one have already
  // been written.
  bool Numbers(const DataValue& v, const std::string& field, float* out, size_t n, double lo,
               double hi) {
    if (v.kind != Kind::Array || v.items.size() != n)
      return Fail(field, fmt::format("expected {} numbers", n));
    for (size_t i = 0; i < n; ++i) {
      if (!Number(v.items[i], fmt::format("{}[{}]", field, i), out[i], lo, hi)) return false;
    }
    return true;
  }
  // Appends to `out`, which must start empty because the order check compares each station with
  // the last one in it.
  bool Stations(const DataValue& body, const char* key, size_t minItems,
                std::vector<CarStation>& out) {
    const DataValue* list = List(body, key, minItems);
    if (!list) return false;
    for (size_t i = 0; i < list->items.size(); ++i) {
      const std::string field = fmt::format("{}[{}]", key, i);
      float s[3];
      if (!Numbers(list->items[i], field, s, 3, -kReach, kReach)) return false;
      // Numbers let all three values go down to -10, but a half width can't be negative, so it
      // gets its own lower limit.
      if (s[2] < 0)
        return Fail(field + "[2]",
                    fmt::format("{} is out of range (limit: from 0 to {})", s[2], kReach));
      // The loft walks its stations front to back.
      if (!out.empty() && s[0] > out.back().z) {
        // Equal z is allowed, so z values of 2, 2, -1 pass, while 2, 2.5 fails at the second
        // station.
        return Fail(field + "[0]",
                    fmt::format("{} is ahead of the station before it ({})", s[0], out.back().z));
      }
      out.push_back({s[0], s[1], s[2]});
    }
    return true;
  }

 private:
  const std::string& file_;
  std::string& error_;
};

// `before` holds the bodies already read and serves to catch a repeated name. The name is read
// first, so that messages about the other fields can quote it instead of the body's number.
bool ReadBody(Reader& r, const DataValue& b, const std::vector<CarBody>& before, CarBody& s) {
  if (b.kind != Kind::Object) return r.Fail("(body)", "expected an object");
  const DataValue* name = b.find("name");
  if (!name || name->kind != Kind::String || name->s.empty())
    return r.Fail("name", "expected a mesh name");
  s.name = name->s;
  r.where = "body \"" + s.name + "\"";
  for (const CarBody& other : before) {
    if (other.name == s.name) return r.Fail("name", "used twice");
  }
  if (!r.Known(b, {"name", "sill", "wheelRadius", "hull", "cabin", "codes", "arches", "boxes",
                   "anchors"}))
    return false;
  if (const DataValue* v = b.find("sill"); v && !r.Number(*v, "sill", s.sill, 0, kReach))
    return false;
  if (const DataValue* v = b.find("wheelRadius");
      v && !r.Number(*v, "wheelRadius", s.wheelRadius, 0, kReach, true)) {
    return false;
  }
  // The hull is required and needs two stations, the fewest that enclose a segment. The cabin may
  // be left out or empty.
  if (!r.Stations(b, "hull", 2, s.hull)) return false;
  if (b.find("cabin") && !r.Stations(b, "cabin", 0, s.cabin)) return false;
  if (b.find("codes")) {
    const DataValue* codes = r.List(b, "codes", 0);
    if (!codes) return false;
    for (size_t i = 0; i < codes->items.size(); ++i) {
      const DataValue& c = codes->items[i];
      // The size test has to stand beside all_of, which is true for an empty string. "gp" passes;
      // "g", "gpp" and "gx" are refused.
      const bool good =
          c.kind == Kind::String && c.s.size() == 2 &&
          std::all_of(c.s.begin(), c.s.end(), [](char ch) { return ch == 'g' || ch == 'p'; });
      if (!good)
        return r.Fail(fmt::format("codes[{}]", i),
                      "expected \"gg\", \"gp\", \"pg\" or \"pp\" (top, sides)");
      s.codes.push_back(c.s);
    }
  }
  if (b.find("arches")) {
    const DataValue* arches = r.List(b, "arches", 0);
    if (!arches) return false;
    for (size_t i = 0; i < arches->items.size(); ++i) {
      const std::string field = fmt::format("arches[{}]", i);
      const DataValue& a = arches->items[i];
      if (a.kind != Kind::Array || a.items.size() != 2)
        return r.Fail(field, "expected [z of the axle, radius]");
      // The vec2 is only a pair here: x holds the axle's z and y the radius, not a position in x
      // and y.
      glm::vec2 arch;
      if (!r.Number(a.items[0], field + "[0]", arch.x, -kReach, kReach) ||
          !r.Number(a.items[1], field + "[1]", arch.y, 0, kReach, true)) {
        return false;
      }
      s.arches.push_back(arch);
    }
  }
  if (b.find("boxes")) {
    const DataValue* boxes = r.List(b, "boxes", 0);
    if (!boxes) return false;
    for (size_t i = 0; i < boxes->items.size(); ++i) {
      const std::string field = fmt::format("boxes[{}]", i);
      const DataValue& d = boxes->items[i];
      if (d.kind != Kind::Array || d.items.size() != 3)
        return r.Fail(field, "expected [colour, centre, size]");
      const auto& colors = CarBodyColors();
      if (d.items[0].kind != Kind::String ||
          std::find(colors.begin(), colors.end(), d.items[0].s) == colors.end()) {
        return r.Fail(field + "[0]",
                      "expected a colour name such as \"paint\", \"glass\" or \"trim\"");
      }
      CarBody::Detail detail{d.items[0].s, {}, {}};
      // Fills x, y and z through a pointer to the first, relying on glm::vec3 keeping them side by
      // side. A centre may be negative; a size runs from 0 up.
      if (!r.Numbers(d.items[1], field + "[1]", &detail.center.x, 3, -kReach, kReach) ||
          !r.Numbers(d.items[2], field + "[2]", &detail.size.x, 3, 0, kReach)) {
        return false;
      }
      s.boxes.push_back(std::move(detail));
    }
  }
  return true;
}

}  // namespace

const std::vector<std::string_view>& CarBodyColors() {
  // The views point at string literals, so they stay valid for the whole run.
  static const std::vector<std::string_view> names = {"paint",  "glass",      "trim",  "dark",
                                                      "chrome", "head",       "tail",  "indicator",
                                                      "plate",  "plate_rear", "white", "tyre"};
  return names;
}

bool ReadCarBodies(const DataValue& root, const std::string& file, std::vector<CarBody>& out,
                   std::string& error) {
  Reader r(file, error);
  r.where = "(top)";
  // A root that isn't an object takes the same path as a missing list. This runs before the check
  // for unknown keys, so a misspelt "bodies" is reported as a missing list.
  const DataValue* bodies = root.kind == Kind::Object ? root.find("bodies") : nullptr;
  if (!bodies || bodies->kind != Kind::Array || bodies->items.empty()) {
    return r.Fail("bodies", "expected a list of at least one body");
  }
  if (!r.Known(root, {"bodies"})) return false;
  std::vector<CarBody> read;
  for (size_t i = 0; i < bodies->items.size(); ++i) {
    // Counted from 1 for the reader of the message; it stands until ReadBody has the name.
    r.where = fmt::format("body {}", i + 1);
    CarBody body;
    if (!ReadBody(r, bodies->items[i], read, body)) return false;
    read.push_back(std::move(body));
  }
  out = std::move(read);
  return true;
}

bool ParseCarBodies(std::string_view text, const std::string& file, std::vector<CarBody>& out,
                    std::string& error) {
  DataValue root;
  std::string err;
  if (!ParseData(text, root, err)) {
    error = file + ": malformed JSON: " + err;
    return false;
  }
  return ReadCarBodies(root, file, out, error);
}

}  // namespace bl
