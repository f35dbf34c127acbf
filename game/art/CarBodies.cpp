/*
 * Turns the JSON of the garage cars' bodies into CarBody records and checks each value while
 * reading it. ParseCarBodies parses the text and hands the tree to ReadCarBodies, which reads
 * every entry through CarBody::Reflect; the ReadValue overloads take the stations and boxes
 * written as short arrays. One ReadContext travels along and keeps the path of the field being
 * read, so a failure can name its place. A SceneError thrown on the way ends in ReadCarBodies,
 * which turns it into the error text and false.
 */
#include "game/art/CarBodies.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Reflector.h"

namespace bl {
namespace {

// Metres from the car's origin: a van is 5.3 m long and 2.5 m high.
constexpr double kReach = 10;
constexpr Range kAround = Range::Between(-kReach, kReach);

// Adds one index to the path; the caller has to pop it or overwrite it before it moves on.
void Item(ReadContext& ctx, size_t i) { ctx.fieldPath.push_back(fmt::format("[{}]", i)); }

// The loft walks its stations front to back.
void CheckStations(Reflector& r, const char* name, const std::vector<CarStation>& list) {
  for (size_t i = 1; i < list.size(); ++i) {
    // The condition is what must hold: z may stay equal or fall, never rise. Stations at 2.1, 1.4,
    // 1.4 pass; 1.5 after 1.4 fails.
    r.rule(name, list[i].z <= list[i - 1].z, list[i].z,
           fmt::format("at most {}, the z of {}[{}] before it", list[i - 1].z, name, i - 1));
  }
}

}  // namespace

void ReadValue(const DataValue& v, CarStation& out, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::Array || v.items.size() != 3) ctx.Fail("expected [z, top, half width]");
  glm::vec3 s;
  ReadValue(v, s, ctx);
  for (size_t i = 0; i < 3; ++i) {
    Item(ctx, i);
    // Only the half width, the third number, is kept from going negative; z and top may lie on
    // either side of the origin.
    CheckRange(s[i], i == 2 ? Range::Between(0, kReach) : kAround, ctx);
    ctx.fieldPath.pop_back();
  }
  out = {s.x, s.y, s.z};
}

void ReadValue(const DataValue& v, CarBody::Detail& out, ReadContext& ctx) {
  if (v.kind != DataValue::Kind::Array || v.items.size() != 3) ctx.Fail("expected [colour, centre, size]");
  const auto& colors = CarBodyColors();
  Item(ctx, 0);
  ReadValue(v.items[0], out.color, ctx);
  if (std::find(colors.begin(), colors.end(), out.color) == colors.end()) {
    ctx.Fail(Unknown(ValueText(out.color), "a colour name such as \"paint\", \"glass\" or \"trim\""));
  }
  // Renames the index pushed for the colour instead of pushing another, so the single pop at the
  // end leaves the path as it came.
  ctx.fieldPath.back() = "[1]";
  ReadValue(v.items[1], out.center, ctx);
  CheckRange(out.center, kAround, ctx);
  ctx.fieldPath.back() = "[2]";
  ReadValue(v.items[2], out.size, ctx);
  CheckRange(out.size, Range::Between(0, kReach), ctx);
  ctx.fieldPath.pop_back();
}

void CarBody::Reflect(Reflector& r) {
  r.required("name").field("name", name).rule("name", !name.empty(), name, "a mesh name");
  r.field("sill", sill, Range::Between(0, kReach)).field("wheelRadius", wheelRadius, Range::Above(0, kReach));
  // A loft needs two stations to span one segment. The cabin has no such minimum and may be left
  // out.
  r.required("hull").field("hull", hull).count("hull", hull.size(), Range::AtLeast(2));
  r.field("cabin", cabin);
  CheckStations(r, "hull", hull);
  CheckStations(r, "cabin", cabin);
  r.field("codes", codes);
  for (const std::string& c : codes) {
    const bool good = c.size() == 2 && std::all_of(c.begin(), c.end(), [](char ch) { return ch == 'g' || ch == 'p'; });
    r.known("codes", good, c, "\"gg\", \"gp\", \"pg\" or \"pp\" (top, sides)");
  }
  r.field("arches", arches, kAround);
  // The range above covers both numbers of the pair and would let a negative radius through.
  for (const glm::vec2& a : arches) r.rule("arches", a.y > 0, a.y, "an arch's radius, above 0");
  r.field("boxes", boxes);
  r.ignored("anchors");  // the car script's (tools/content/cars.py), not the mesh's
}

const std::vector<std::string_view>& CarBodyColors() {
  static const std::vector<std::string_view> names = {"paint",  "glass",      "trim",  "dark",
                                                      "chrome", "head",       "tail",  "indicator",
                                                      "plate",  "plate_rear", "white", "tyre"};
  return names;
}

bool ReadCarBodies(const DataValue& root, const std::string& file, std::vector<CarBody>& out,
                   std::string& error) {
  ReadContext ctx;
  ctx.file = file;
  ctx.objectPath = "(top)";
  // Bodies gather here first, so a failure in the last one still leaves the caller's list
  // untouched.
  std::vector<CarBody> read;
  try {
    if (root.kind != DataValue::Kind::Object) ctx.Fail("expected an object");
    Reflector top = Reflector::Reader(root, ctx);
    DataList bodies;
    top.required("bodies").field("bodies", bodies).count("bodies", bodies.size(), Range::AtLeast(1));
    top.CheckUnknown();
    for (size_t i = 0; i < bodies.size(); ++i) {
      ctx.objectPath = EntryName(bodies[i], "body", i);
      CarBody body;
      ReadValue(bodies[i], body, ctx);
      // Names must be unique. The path is set by hand because the body has already been read; the
      // error then points at the later of the two.
      for (const CarBody& other : read) {
        if (other.name == body.name) {
          ctx.fieldPath = {"name"};
          ctx.Fail("value " + ValueText(body.name) + " is used twice");
        }
      }
      read.push_back(std::move(body));
    }
  } catch (const SceneError& e) {
    error = e.what();
    return false;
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
