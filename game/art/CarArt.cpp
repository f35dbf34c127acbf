/*
 * Builds the car meshes from boxes, lofts and frustums and registers them by name. RegisterCarArt
 * reads the body shapes from a JSON file and defines two meshes for each, the painted body and its
 * "_glass" part, then the fixed ones: tyre, rims, spoilers and signs. A body is a hull lofted
 * through stations along z, front at the high end, with a cabin that finds its footing by sampling
 * the same hull stations. The builders share one MeshBuilder state, its colour and transform, so a
 * helper that turns the transform puts it back.
 */
#include "game/art/CarArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "game/art/CarBodies.h"

namespace bl {
namespace {
constexpr float kPi = 3.14159265358979f;

constexpr uint32_t kPaint = kMeshPaint;
constexpr uint32_t kGlass = MeshRgb(0.17f, 0.23f, 0.30f);
constexpr uint32_t kScreen = MeshRgb(0.30f, 0.40f, 0.50f);  // raked glass catches the sky
constexpr uint32_t kTrim = MeshRgb(0.16f, 0.16f, 0.18f);
constexpr uint32_t kUnder = MeshRgb(0.07f, 0.07f, 0.08f);
constexpr uint32_t kTyre = MeshRgb(0.12f, 0.12f, 0.13f);
constexpr uint32_t kChrome = MeshRgb(0.78f, 0.80f, 0.83f);
constexpr uint32_t kSilver = MeshRgb(0.70f, 0.72f, 0.75f);
constexpr uint32_t kGunmetal = MeshRgb(0.25f, 0.26f, 0.28f);
constexpr uint32_t kGold = MeshRgb(0.86f, 0.68f, 0.22f);
constexpr uint32_t kHeadlight = MeshRgb(1.f, 0.97f, 0.82f);
constexpr uint32_t kTaillight = MeshRgb(0.86f, 0.07f, 0.06f);
constexpr uint32_t kIndicator = MeshRgb(1.f, 0.55f, 0.08f);
constexpr uint32_t kPlate = MeshRgb(0.95f, 0.95f, 0.93f);
constexpr uint32_t kPlateRear = MeshRgb(0.98f, 0.82f, 0.16f);
constexpr uint32_t kWhite = MeshRgb(0.97f, 0.97f, 0.97f);
constexpr uint32_t kRed = MeshRgb(0.86f, 0.10f, 0.10f);
constexpr uint32_t kGreen = MeshRgb(0.10f, 0.62f, 0.24f);
constexpr uint32_t kSchool = MeshRgb(1.f, 0.84f, 0.12f);
constexpr uint32_t kInterior = MeshRgb(0.20f, 0.20f, 0.22f);
constexpr uint32_t kHeadliner = MeshRgb(0.55f, 0.54f, 0.50f);

// Looks up the colour names used by a body's extra boxes; a name not in the table falls back to
// paint instead of failing.
uint32_t NamedColor(const std::string& n) {
  struct Entry {
    const char* name;
    uint32_t color;
  };
  static constexpr Entry kColors[] = {
      {"paint", kPaint},     {"glass", kGlass},         {"trim", kTrim},
      {"dark", kUnder},      {"chrome", kChrome},       {"head", kHeadlight},
      {"tail", kTaillight},  {"indicator", kIndicator}, {"plate", kPlate},
      {"plate_rear", kPlateRear}, {"white", kWhite},    {"tyre", kTyre}};
  for (const auto& e : kColors) {
    if (n == e.name) return e.color;
  }
  return kPaint;
}

using Station = CarStation;
using BodyShape = CarBody;

std::string ContentDir() {
  // The environment variable wins over the engine's directory, and the built-in path serves when
  // no engine is running.
  if (const char* dir = std::getenv("BAYLINE_CONTENT_DIR")) return dir;
  if (Engine::HasCurrent()) return Engine::Current().contentDir();
  return BAYLINE_CONTENT_DIR;
}

// A file with any mistake gives no bodies: the cars then show without one, and the log
// says why.
std::vector<BodyShape> ReadBodies() {
  std::vector<BodyShape> out;
  const std::string path = ContentDir() + "/meshes/car_bodies.json";
  DataValue data;
  std::string err;
  // The parse runs only if the file was read, so err comes from the step that failed. The list is
  // cleared because the parse may have added some bodies before it stopped.
  if (!SceneLoader::ReadFile(path, data, err) || !ReadCarBodies(data, path, out, err)) {
    Log::Format("Car bodies not read: {}", err);
    out.clear();
  }
  return out;
}

// Height and half width of a loft between its stations (front to back, z falling).
Station Along(const std::vector<Station>& st, float z) {
  // Positions beyond either end get the end station unchanged, its own z included. The list must
  // not be empty.
  if (z >= st.front().z) return st.front();
  for (size_t i = 1; i < st.size(); ++i) {
    if (z >= st[i].z) {
      const Station& a = st[i - 1];
      const Station& b = st[i];
      // Linear blend between the stations on either side. With y 0.8 at z 2 and y 1.0 at z 1, z
      // 1.5 gives t 0.5 and y 0.9. Stations almost on top of each other would divide by nearly
      // zero, so the front one is used.
      const float t = a.z - b.z > 1e-5f ? (a.z - z) / (a.z - b.z) : 0.f;
      return {z, a.y + (b.y - a.y) * t, a.half + (b.half - a.half) * t};
    }
  }
  return st.back();
}

constexpr float kShoulder = 0.07f;  // the chamfer along the top edges of the hull

// The lower body: a loft of six-sided sections whose underside follows the sill and climbs
// over the wheel arches, so the wheels show in their arches from the side.
void Hull(MeshBuilder& b, const BodyShape& s) {
  // Sections are cut at each hull station and at nine points per arch, where x is the arch's
  // centre along z and y its radius. The cosine puts the points closer together at the arch's
  // ends, where the curve is steepest: centre 1.2 and radius 0.4 give 1.6, 1.57, 1.48, 1.35, 1.2
  // and the mirror of these.
  std::vector<float> zs;
  for (const auto& st : s.hull) zs.push_back(st.z);
  for (const glm::vec2& a : s.arches) {
    for (int i = 0; i <= 8; ++i) zs.push_back(a.x + a.y * std::cos(kPi * static_cast<float>(i) / 8.f));
  }
  const float front = s.hull.front().z, back = s.hull.back().z;
  // Front to back, the order in which the rings are joined below. The sort must come before
  // unique, which only compares neighbours; sections under 1 mm apart would make sliver faces.
  std::sort(zs.begin(), zs.end(), std::greater<float>());
  zs.erase(std::unique(zs.begin(), zs.end(), [](float a, float c) { return std::abs(a - c) < 1e-3f; }),
           zs.end());
  std::vector<std::array<glm::vec3, 6>> rings;
  for (float z : zs) {
    // An arch may reach past the hull's end; Along would clamp there and the body would grow
    // longer than its stations.
    if (z > front + 1e-4f || z < back - 1e-4f) continue;
    Station st = Along(s.hull, z);
    float bottom = s.sill;
    for (const glm::vec2& a : s.arches) {
      const float dz = z - a.x;
      // The underside follows a circle centred at axle height. With wheel radius 0.33 and arch
      // radius 0.4 it is 0.73 over the axle and 0.65 at 0.24 in front of it; outside the arch the
      // sill stands.
      if (std::abs(dz) < a.y) bottom = std::max(bottom, s.wheelRadius + std::sqrt(a.y * a.y - dz * dz));
    }
    // A low bonnet swells into a wing over its wheel, as a sports car's does.
    st.y = std::max(st.y, bottom + kShoulder + 0.06f);
    const float h = st.half;
    rings.push_back({glm::vec3(-h, bottom, z), glm::vec3(-h, st.y - kShoulder, z),
                     glm::vec3(-(h - kShoulder), st.y, z), glm::vec3(h - kShoulder, st.y, z),
                     glm::vec3(h, st.y - kShoulder, z), glm::vec3(h, bottom, z)});
  }
  // One outward direction per edge of the ring, edge e running from point e to the next. The order
  // must match the points above; edge 5 closes the ring along the underside, hence its dark
  // colour.
  const glm::vec3 outs[6] = {{-1, 0, 0}, {-1, 1, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, -1, 0}};
  for (size_t i = 0; i + 1 < rings.size(); ++i) {
    for (int e = 0; e < 6; ++e) {
      const int f = (e + 1) % 6;
      b.color = e == 5 ? kUnder : kPaint;
      b.Quad(rings[i][e], rings[i][f], rings[i + 1][f], rings[i + 1][e], outs[e]);
    }
  }
  b.color = kPaint;
  // Closes both ends with a fan around the ring's middle point, facing +z at the front and -z at
  // the back. The emptiness test guards front() and back().
  for (int end = 0; end < 2 && !rings.empty(); ++end) {
    const auto& r = end == 0 ? rings.front() : rings.back();
    glm::vec3 c(0.f);
    for (const auto& p : r) c += p / 6.f;
    for (int e = 0; e < 6; ++e) {
      b.Tri(c, r[e], r[(e + 1) % 6], {0, 0}, {1, 0}, {1, 1}, {0, 0, end == 0 ? 1.f : -1.f});
    }
  }
}

// The glasshouse on top of the hull: windscreen, roof, pillars and windows. Each segment's
// code gives the colour of its top ("g" glass, "p" paint) and of its sides. The glass is a
// mesh of its own, drawn see-through, so the body holds the paint with its lining and the
// cabin floor: whoever sits inside shows through the windows.
enum class CabinPart { Body, Glass };

void Cabin(MeshBuilder& b, const BodyShape& s, CabinPart part) {
  const auto& st = s.cabin;
  // One station makes no segment, and the calls to front() and back() below need a station.
  if (st.size() < 2) return;
  float top = 0.f;
  for (const auto& c : st) top = std::max(top, c.y);
  const Station mid = Along(s.hull, (st.front().z + st.back().z) * 0.5f);
  // A point within the cabin, 35% of the way from the hull's top to the roof: 0.9 and 1.4 give
  // 1.075. Each face takes its outward direction from it, so no face needs one of its own.
  const glm::vec3 inside(0.f, mid.y + (top - mid.y) * 0.35f, (st.front().z + st.back().z) * 0.5f);
  // The foot of a cabin side on the hull, set in by the chamfer and 3 cm more so it stands on the
  // flat top: a half width of 0.85 gives 0.75.
  auto base = [&](const Station& c, float sx) {
    const Station h = Along(s.hull, c.z);
    return glm::vec3(sx * (h.half - kShoulder - 0.03f), h.y, c.z);
  };
  // A station no higher than the hull folds onto its foot, so the side face there narrows to a
  // triangle, as at the bottom of a windscreen.
  auto up = [&](const Station& c, float sx) {
    const Station h = Along(s.hull, c.z);
    if (c.y <= h.y + 1e-3f) return base(c, sx);
    return glm::vec3(sx * c.half, c.y, c.z);
  };
  auto face = [&](glm::vec3 p, glm::vec3 q, glm::vec3 r, glm::vec3 t, bool glass, uint32_t color) {
    // Both parts walk the same segments and each keeps only its own faces, so the two meshes meet
    // without gaps or doubled panes.
    if (glass != (part == CabinPart::Glass)) return;
    const glm::vec3 out = (p + q + r + t) * 0.25f - inside;
    b.color = color;
    b.Quad(p, q, r, t, out);
    if (!glass) {
      // Seen through the glass from outside, the roof and pillars need an inner face.
      b.color = kHeadliner;
      b.Quad(t, r, q, p, -out);
    }
  };
  for (size_t i = 0; i + 1 < st.size(); ++i) {
    // A segment without a code gets a painted top and glass sides. A letter other than "g", or one
    // left out, means paint, so "g" alone is a glass top between painted sides.
    const std::string code = i < s.codes.size() ? s.codes[i] : "pg";
    const bool topGlass = !code.empty() && code[0] == 'g';
    const bool sideGlass = code.size() > 1 && code[1] == 'g';
    const Station& a = st[i];
    const Station& c = st[i + 1];
    face(up(a, -1), up(a, 1), up(c, 1), up(c, -1), topGlass, topGlass ? kScreen : kPaint);
    for (float sx : {-1.f, 1.f}) {
      face(base(a, sx), base(c, sx), up(c, sx), up(a, sx), sideGlass, sideGlass ? kGlass : kPaint);
    }
  }
  if (part != CabinPart::Body) return;
  // The cabin floor just over the hull's lid (the paint would show through the glass), and
  // the front seat backs.
  b.color = kInterior;
  for (size_t i = 0; i + 1 < st.size(); ++i) {
    const glm::vec3 lift(0.f, 0.01f, 0.f);
    const glm::vec3 p = base(st[i], -1) + lift, q = base(st[i], 1) + lift;
    const glm::vec3 r = base(st[i + 1], 1) + lift, t = base(st[i + 1], -1) + lift;
    b.Quad(t, r, q, p, {0, 1, 0});
  }
  const float seatZ = st.front().z - (st.front().z - st.back().z) * 0.55f;
  const Station h = Along(s.hull, seatZ);
  // Seat backs rise 0.42 above the hull but stay 0.25 below the roof: hull 0.9 and roof 1.4 give a
  // top of 1.15. Under a roof that leaves 0.1 or less they are dropped.
  const float seatTop = std::min(top - 0.25f, h.y + 0.42f);
  if (seatTop > h.y + 0.1f) {
    for (float sx : {-1.f, 1.f}) {
      b.Box({sx * h.half * 0.42f, (h.y + seatTop) * 0.5f, seatZ}, {0.42f, seatTop - h.y, 0.1f});
    }
  }
}

}  // namespace

// Leaves out the glass, which is a mesh of its own. The extra boxes use the same coordinates as
// the hull.
void BuildCarBody(MeshBuilder& b, const CarBody& s) {
  Hull(b, s);
  Cabin(b, s, CabinPart::Body);
  for (const auto& d : s.boxes) {
    b.color = NamedColor(d.color);
    b.Box(d.center, d.size);
  }
  b.color = kPaint;
}

namespace {

void BuildGlass(MeshBuilder& b, const BodyShape& s) {
  Cabin(b, s, CabinPart::Glass);
  b.color = kPaint;
}

// Wheels and rims: axle along x, 0.33 m radius, 0.24 m wide; the car scales them.
constexpr float kTyreRadius = 0.33f, kTyreWidth = 0.24f, kRimRadius = 0.21f;

void Tyre(MeshBuilder& b) {
  const glm::mat4 keep = b.xf;
  // The frustum is built along its own axis and AxleX turns that onto x. The turn is applied on
  // top of the caller's transform, which must be restored for whatever is built next.
  b.xf = keep * MeshBuilder::AxleX({0, 0, 0});
  b.color = kTyre;
  b.Frustum(-kTyreWidth * 0.5f, kTyreWidth * 0.5f, kTyreRadius, kTyreRadius, 14, true, true);
  b.xf = keep;
  b.color = kPaint;
}

// A rim seen on both faces: a disc, `spokes` spokes across it and a centre cap.
void Rim(MeshBuilder& b, uint32_t disc, uint32_t spoke, uint32_t cap, int spokes, float spokeWidth) {
  const glm::mat4 keep = b.xf;
  const glm::mat4 axle = keep * MeshBuilder::AxleX({0, 0, 0});
  const float w = kTyreWidth * 0.5f;
  b.xf = axle;
  b.color = disc;
  // Each layer stands further out than the last so none is buried: the tyre's face is at 0.12, the
  // disc at 0.126, the spokes at 0.132 and the cap at 0.15.
  b.Frustum(-w - 0.006f, w + 0.006f, kRimRadius, kRimRadius, 12, true, true);
  b.color = spoke;
  // With zero spokes the loop is skipped, and with it the division; the steel rim relies on this.
  for (int i = 0; i < spokes; ++i) {
    const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(spokes);
    // Turned from the axle's transform, not from the last spoke's, so the angles do not add up:
    // five spokes stand 72 degrees apart.
    b.xf = glm::rotate(axle, a, glm::vec3(0, 1, 0));
    // Runs from about 0.015 to 0.204 from the centre, just inside the rim's 0.21.
    b.Box({0, 0, kRimRadius * 0.52f}, {spokeWidth, 2.f * w + 0.024f, kRimRadius * 0.9f});
  }
  b.xf = axle;
  b.color = cap;
  b.Frustum(-w - 0.03f, w + 0.03f, 0.055f, 0.055f, 6, true, true);
  b.xf = keep;
  b.color = kPaint;
}

// Letters are drawn for someone facing the plate's +z side, whose right is -x.
void Plate(MeshBuilder& b, uint32_t letter, bool isP) {
  b.color = kWhite;
  b.Box({0, 0, 0}, {0.22f, 0.22f, 0.012f});
  b.color = letter;
  if (isP) {
    // The upright is at +x, the reader's left. The strokes reach from z 0.005 to 0.011 over a
    // plate face at 0.006, so they stand out without a gap.
    b.Box({0.04f, 0, 0.008f}, {0.035f, 0.15f, 0.006f});
    b.Box({0.0f, 0.0575f, 0.008f}, {0.09f, 0.035f, 0.006f});
    b.Box({0.0f, 0.0075f, 0.008f}, {0.09f, 0.03f, 0.006f});
    b.Box({-0.04f, 0.0325f, 0.008f}, {0.03f, 0.06f, 0.006f});
  } else {
    b.Box({0.035f, 0, 0.008f}, {0.035f, 0.15f, 0.006f});
    b.Box({-0.005f, -0.0575f, 0.008f}, {0.11f, 0.035f, 0.006f});
  }
  b.color = kPaint;
}

void SchoolSign(MeshBuilder& b) {
  b.color = kTrim;
  for (float sx : {-1.f, 1.f}) b.Box({sx * 0.22f, 0.03f, 0}, {0.12f, 0.06f, 0.3f});
  b.color = kSchool;
  b.Box({0, 0.2f, 0}, {0.82f, 0.26f, 0.08f});
  b.color = kRed;
  for (float sz : {-1.f, 1.f}) {
    // On the +z side sx is -1, which puts the upright at x 0.03 and the foot towards -x, the same
    // layout as on the plate.
    const float sx = -sz;  // an "L" that reads the right way round from either side
    b.Box({sx * -0.03f, 0.2f, sz * 0.045f}, {0.04f, 0.18f, 0.01f});
    b.Box({sx * 0.015f, 0.13f, sz * 0.045f}, {0.13f, 0.04f, 0.01f});
    b.Box({0, 0.33f, sz * 0.041f}, {0.82f, 0.02f, 0.004f});
    b.Box({0, 0.07f, sz * 0.041f}, {0.82f, 0.02f, 0.004f});
  }
  b.color = kPaint;
}

// The origin is at the foot of the posts and the blade rests on their tops, reaching backwards.
// The end plates sit just outside the blade's width, so the whole is 4 cm wider than `width`.
void Wing(MeshBuilder& b, float postHeight, float chord, float width, bool plates) {
  b.color = kTrim;
  for (float sx : {-1.f, 1.f}) {
    b.Box({sx * 0.3f, postHeight * 0.5f, -0.06f}, {0.04f, postHeight, 0.07f});
  }
  b.Box({0, postHeight + 0.018f, -0.08f}, {width, 0.035f, chord});
  if (plates) {
    b.color = kRed;
    for (float sx : {-1.f, 1.f}) {
      b.Box({sx * (width * 0.5f + 0.01f), postHeight + 0.02f, -0.1f}, {0.02f, 0.14f, chord + 0.08f});
    }
  }
  b.color = kPaint;
}

}  // namespace

// The fixed parts are defined even when no body could be read.
void RegisterCarArt() {
  for (auto& shape : ReadBodies()) {
    // The shape is captured by value: the list it comes from ends with this loop, while a builder
    // may be run later.
    MeshLibrary::Define(shape.name, [shape](MeshBuilder& b) { BuildCarBody(b, shape); });
    MeshLibrary::Define(shape.name + "_glass", [shape](MeshBuilder& b) { BuildGlass(b, shape); });
  }
  MeshLibrary::Define("tyre", Tyre);
  MeshLibrary::Define("rim_steel",
                      [](MeshBuilder& b) { Rim(b, kSilver, kSilver, kGunmetal, 0, 0.f); });
  MeshLibrary::Define("rim_alloy5",
                      [](MeshBuilder& b) { Rim(b, kUnder, kChrome, kChrome, 5, 0.07f); });
  MeshLibrary::Define("rim_mesh10",
                      [](MeshBuilder& b) { Rim(b, kGunmetal, kSilver, kTrim, 10, 0.025f); });
  MeshLibrary::Define("rim_gold6", [](MeshBuilder& b) { Rim(b, kUnder, kGold, kGold, 6, 0.05f); });
  MeshLibrary::Define("spoiler_lip", [](MeshBuilder& b) {
    b.color = kTrim;
    b.Box({0, 0.03f, -0.06f}, {1.f, 0.06f, 0.2f});
    b.Box({0, 0.075f, -0.13f}, {1.f, 0.03f, 0.08f});
  });
  MeshLibrary::Define("spoiler_wing", [](MeshBuilder& b) { Wing(b, 0.14f, 0.24f, 0.98f, false); });
  MeshLibrary::Define("spoiler_gt", [](MeshBuilder& b) { Wing(b, 0.3f, 0.3f, 1.02f, true); });
  MeshLibrary::Define("spoiler_roof_lip", [](MeshBuilder& b) {
    b.color = kTrim;
    b.Box({0, 0.01f, -0.06f}, {0.86f, 0.035f, 0.16f});
  });
  MeshLibrary::Define("spoiler_roof", [](MeshBuilder& b) {
    b.color = kTrim;
    b.Box({0, 0.02f, -0.1f}, {0.9f, 0.04f, 0.26f});
    // These side pieces reach 7 cm below the origin, while the blade's underside is level with it.
    for (float sx : {-1.f, 1.f}) b.Box({sx * 0.44f, -0.02f, -0.08f}, {0.03f, 0.1f, 0.24f});
  });
  MeshLibrary::Define("spoiler_roof_gt", [](MeshBuilder& b) {
    b.color = kTrim;
    for (float sx : {-1.f, 1.f}) b.Box({sx * 0.3f, 0.04f, -0.05f}, {0.04f, 0.08f, 0.08f});
    b.Box({0, 0.1f, -0.12f}, {0.96f, 0.035f, 0.3f});
    b.color = kRed;
    for (float sx : {-1.f, 1.f}) b.Box({sx * 0.49f, 0.1f, -0.12f}, {0.02f, 0.12f, 0.34f});
  });
  // Both plates share one builder; the flag picks the strokes, so colour and letter must be
  // changed together.
  MeshLibrary::Define("sign_l_plate", [](MeshBuilder& b) { Plate(b, kRed, false); });
  MeshLibrary::Define("sign_p_plate", [](MeshBuilder& b) { Plate(b, kGreen, true); });
  MeshLibrary::Define("sign_school_roof", SchoolSign);
}

}  // namespace bl
