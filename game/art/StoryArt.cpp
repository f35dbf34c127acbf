/*
 * Holds two tables, one of mesh recipes and one of picture recipes, each pairing a name with a
 * function, and a register call that walks both into their libraries. A mesh recipe sets the
 * builder's colour and then adds shapes, so a colour holds until the next one is set. Picture
 * recipes paint back to front; the three speech pictures share one bubble and the two call buttons
 * share one icon. A new mesh or picture needs only a new table entry.
 */
#include "game/art/StoryArt.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PictureKit.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kPaint = kMeshPaint;  // takes the material colour: shirts, trousers
constexpr uint32_t kSkin = MeshRgb(0.93f, 0.76f, 0.62f);
constexpr uint32_t kHair = MeshRgb(0.25f, 0.17f, 0.10f);
constexpr uint32_t kEyes = MeshRgb(0.10f, 0.09f, 0.09f);
constexpr uint32_t kShoes = MeshRgb(0.15f, 0.12f, 0.10f);
constexpr uint32_t kMetal = MeshRgb(0.55f, 0.57f, 0.60f);
constexpr uint32_t kDarkMetal = MeshRgb(0.30f, 0.31f, 0.33f);
constexpr uint32_t kToolRed = MeshRgb(0.82f, 0.12f, 0.10f);
constexpr uint32_t kWall = MeshRgb(0.86f, 0.83f, 0.76f);
constexpr uint32_t kWallShade = MeshRgb(0.74f, 0.71f, 0.65f);
constexpr uint32_t kRoof = MeshRgb(0.35f, 0.38f, 0.44f);
constexpr uint32_t kInside = MeshRgb(0.12f, 0.12f, 0.13f);
constexpr uint32_t kDoorFrame = MeshRgb(0.95f, 0.70f, 0.10f);
constexpr uint32_t kFloor = MeshRgb(0.45f, 0.45f, 0.47f);

// Each part is built about its joint (the origin), so a clip turns it where it bends.
std::vector<std::pair<const char*, MeshLibrary::Recipe>> Meshes() {
  // Calling this builds no geometry: the entries are functions that capture nothing, so they stay
  // valid after the table is gone.
  return {
      // Hips at the origin, shoulders 0.6 up.
      {"person_torso",
       [](MeshBuilder& b) {
         b.color = kPaint;
         // Widens from 0.38 at the hips to 0.46 at the shoulders; the neck box below starts at
         // 0.6, exactly where this ends.
         b.Taper({0, 0, 0}, {0.38f, 0.22f}, {0.46f, 0.25f}, 0.6f, 0, {kPaint, kPaint, kPaint, kPaint, kPaint, kPaint});
         b.color = kSkin;
         b.Box({0, 0.64f, 0}, {0.1f, 0.08f, 0.1f});
       }},
      // Neck at the origin.
      {"person_head",
       [](MeshBuilder& b) {
         b.color = kSkin;
         // Centre height equals the radius, so the skull's lowest point rests on the neck joint
         // and the head nods about it.
         b.Sphere({0, 0.13f, 0}, 0.13f, 10, 6);
         b.Box({0, 0.11f, 0.13f}, {0.035f, 0.05f, 0.04f});  // nose
         b.color = kEyes;
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.05f, 0.16f, 0.118f}, {0.03f, 0.03f, 0.02f});
         b.color = kHair;
         // Only the upper part of a slightly larger sphere, so it covers the skull without hiding
         // the face: its lower edge is at 0.16 + 0.137 * sin(10 degrees), about 0.184, just above
         // the eyes, which end at 0.175.
         b.Sphere({0, 0.16f, -0.01f}, 0.137f, 10, 3, 10.f, 90.f);
       }},
      // Shoulder at the origin, hanging down.
      {"person_arm",
       [](MeshBuilder& b) {
         b.color = kPaint;
         // The sleeve ends at -0.41, where the hand box begins, and rises 0.01 above the joint.
         b.Box({0, -0.2f, 0}, {0.12f, 0.42f, 0.14f});
         b.color = kSkin;
         b.Box({0, -0.5f, 0}, {0.1f, 0.18f, 0.1f});
       }},
      // Hip joint at the origin.
      {"person_leg",
       [](MeshBuilder& b) {
         b.color = kPaint;
         // The leg spans 0 to -0.82 and the shoe goes on to -0.90, so the hip must be 0.9 above
         // the ground for the figure to stand on it. The shoe is shifted along +z, which makes
         // that the way the toes point.
         b.Box({0, -0.41f, 0}, {0.16f, 0.82f, 0.18f});
         b.color = kShoes;
         b.Box({0, -0.86f, 0.04f}, {0.16f, 0.08f, 0.28f});
       }},
      {"person_cap",
       [](MeshBuilder& b) {
         b.color = kPaint;
         // Shares the head's origin, so it fits when given the head's transform. Its radius of
         // 0.142 must stay above the hair's 0.137, or the hair would poke through.
         b.Sphere({0, 0.17f, -0.005f}, 0.142f, 10, 3, 15.f, 90.f);
         b.Box({0, 0.2f, 0.15f}, {0.22f, 0.02f, 0.12f});
       }},
      {"tool_box",
       [](MeshBuilder& b) {
         b.color = kToolRed;
         b.Box({0, 0.12f, 0}, {0.5f, 0.24f, 0.22f});
         b.color = kDarkMetal;
         b.Box({0, 0.245f, 0}, {0.52f, 0.02f, 0.23f});
         b.Box({-0.12f, 0.3f, 0}, {0.03f, 0.1f, 0.03f});
         b.Box({0.12f, 0.3f, 0}, {0.03f, 0.1f, 0.03f});
         b.Box({0, 0.35f, 0}, {0.27f, 0.03f, 0.04f});
         b.color = kMetal;
         b.Box({0, 0.2f, 0.112f}, {0.08f, 0.05f, 0.01f});
       }},
      // From the hitch (origin) back along -z to the towed car's hook at z = -2.4.
      {"tow_chain",
       [](MeshBuilder& b) {
         b.color = kDarkMetal;
         b.Box({0, 0, 0.05f}, {0.14f, 0.14f, 0.14f});
         b.Box({0, 0, -2.35f}, {0.14f, 0.14f, 0.14f});
         b.color = kMetal;
         const int links = 14;
         for (int i = 0; i < links; ++i) {
           // Links are 2.2 / 14, about 0.157, apart but 0.17 long, so neighbours overlap slightly
           // and the chain shows no gaps.
           float z = -0.1f - i * (2.2f / links);
           // Half a sine wave makes the chain hang: about -0.02 at the first and last links and
           // nearly -0.18 in the middle. The 0.5 samples each link at its centre, which keeps the
           // curve symmetric.
           float sag = -0.18f * std::sin(kPi * (i + 0.5f) / links);
           if (i % 2 == 0) {
             // Even links stand upright and odd ones lie flat, as in a real chain.
             b.Box({0, sag, z - 0.08f}, {0.03f, 0.09f, 0.17f});
           } else {
             b.Box({0, sag, z - 0.08f}, {0.09f, 0.03f, 0.17f});
           }
         }
       }},
      // A small garage, 9 m wide, 7 m deep, its open door facing +z, floor at y = 0.
      {"workshop",
       [](MeshBuilder& b) {
         // w and d are half the width and half the depth, while h is the full height.
         const float w = 4.5f, d = 3.5f, h = 4.2f;
         // Colours for the six faces of a wall box, passed along with it, so the walls don't
         // depend on b.color.
         const std::array<uint32_t, 6> wall{kWallShade, kWallShade, kWall, kWall, kWall, kWall};
         b.Box({-w + 0.15f, h / 2, 0}, {0.3f, h, 2 * d}, &wall);
         b.Box({w - 0.15f, h / 2, 0}, {0.3f, h, 2 * d}, &wall);
         b.Box({0, h / 2, -d + 0.15f}, {2 * w, h, 0.3f}, &wall);
         // The front is two side panels and a lintel round the doorway. Each panel is 1.8 wide,
         // leaving 9 - 3.6 = 5.4 for the door, and the lintel fills the top 1 m, so the opening is
         // 3.2 high. The frame pieces below repeat these numbers and must change with them.
         b.Box({-w + 0.9f, h / 2, d - 0.15f}, {1.8f, h, 0.3f}, &wall);
         b.Box({w - 0.9f, h / 2, d - 0.15f}, {1.8f, h, 0.3f}, &wall);
         b.Box({0, h - 0.5f, d - 0.15f}, {2 * w - 3.6f, 1.0f, 0.3f}, &wall);
         b.color = kDoorFrame;
         b.Box({-w + 1.85f, (h - 1) / 2, d}, {0.1f, h - 1, 0.1f});
         b.Box({w - 1.85f, (h - 1) / 2, d}, {0.1f, h - 1, 0.1f});
         b.Box({0, h - 1, d}, {2 * w - 3.6f, 0.1f, 0.1f});
         b.color = kInside;
         b.Quad({-w + 0.3f, 0.02f, -d + 0.3f}, {w - 0.3f, 0.02f, -d + 0.3f}, {w - 0.3f, h - 0.05f, -d + 0.3f},
                {-w + 0.3f, h - 0.05f, -d + 0.3f}, {0, 0, 1});
         b.color = kFloor;
         // Raised by 0.01 so that it doesn't flicker against ground drawn at y = 0.
         b.Quad({-w, 0.01f, -d}, {w, 0.01f, -d}, {w, 0.01f, d}, {-w, 0.01f, d}, {0, 1, 0});
         b.color = kRoof;
         b.Box({0, h + 0.1f, 0}, {2 * w + 0.4f, 0.2f, 2 * d + 0.4f});
         // A lifting ramp inside.
         b.color = kDarkMetal;
         // Two runners, each 0.5 wide, with a gap of 1.3 between them.
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.9f, 0.12f, -0.5f}, {0.5f, 0.24f, 4.f});
         b.color = kToolRed;
         b.Box({w - 0.8f, 0.6f, -d + 0.8f}, {0.8f, 1.2f, 0.6f});  // tool cabinet
       }},
      // A picture facing +z (speech bubbles turn it to whoever they talk to; signs).
      {"picture_quad",
       [](MeshBuilder& b) {
         // One unit square about its centre, so the scale gives the picture's size. u is 0 at the
         // +x edge and grows towards -x; swapping the u values would mirror the marks and signs
         // shown on it.
         b.Quad({0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0, 0, 1},
                {0, 0}, {1, 0}, {1, 1}, {0, 1});
       }},
  };
}

using namespace picture;

// A white speech bubble with a tail at the bottom left; `mark` draws what it says.
ImageData Speech(const std::function<void(Canvas&)>& mark) {
  Canvas cv(128, 128);
  auto bubble = [](vec2 p) {
    return std::min(RoundBox(p, {0.5f, 0.58f}, {0.44f, 0.34f}, 0.16f),
                    Polygon(p, {{0.22f, 0.3f}, {0.42f, 0.3f}, {0.14f, 0.06f}}));
  };
  // Taking 0.025 off the distance grows the shape by that much on all sides. Painted dark before
  // the white bubble, it shows only as an outline, which follows the tail too because the tail is
  // joined to the box by min.
  cv.Paint([&](vec2 p) { return bubble(p) - 0.025f; }, Grey(0.15f));
  cv.Paint(bubble, Grey(1.f));
  // Called last so the mark lies on top of the white. The body it can draw on spans 0.06 to 0.94
  // across and 0.24 to 0.92 up.
  mark(cv);
  return cv.Finish(false);
}

// A telephone handset: a thick arc with round ends.
float Handset(vec2 p, vec2 c, float r, float turn) {
  // The arc covers 0.7 of a half turn, 126 degrees, centred on straight down when turn is 0. turn
  // counts in half turns, so 0.25 tilts the handset by 45 degrees.
  float a0 = kPi * (1.15f + turn), a1 = kPi * (1.85f + turn);
  float d = Arc(p, c, r, 0.045f, a0, a1);
  // Puts a disc on each end of the arc, wider than its 0.045 stroke, to form the earpiece and
  // mouthpiece.
  for (float a : {a0, a1}) d = std::min(d, Circle(p, c + r * vec2(std::cos(a), std::sin(a)), 0.075f));
  return d;
}

ImageData RoundIcon(vec4 fill, float turn) {
  Canvas cv(128, 128);
  cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.47f); }, Mul(fill, 0.7f));
  cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.52f}, 0.44f); },
           [fill](vec2 p) { return Mul(fill, 0.85f + 0.2f * p.y); });
  cv.Paint([turn](vec2 p) { return Handset(p, {0.5f, 0.6f}, 0.22f, turn); }, Grey(1.f));
  return cv.Finish(false);
}

// The recipes capture ink by value because they outlive this call, and a reference to the local
// would dangle.
std::vector<std::pair<const char*, TextureLibrary::Recipe>> Textures() {
  const vec4 ink = Rgb(0.85f, 0.12f, 0.1f);
  return {
      {"speech_ouch",  // "!"
       [ink] {
         return Speech([ink](Canvas& cv) {
           cv.Paint([](vec2 p) { return Segment(p, {0.5f, 0.78f}, {0.5f, 0.56f}, 0.055f); }, ink);
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.43f}, 0.06f); }, ink);
         });
       }},
      {"speech_hey",  // "?!"
       [ink] {
         return Speech([ink](Canvas& cv) {
           // Runs from straight down, through the right and the top, to the left. Its lower end is
           // at 0.7 - 0.09 = 0.61, where the next line's stem starts.
           cv.Paint([](vec2 p) { return Arc(p, {0.38f, 0.7f}, 0.09f, 0.035f, -kPi * 0.5f, kPi); }, ink);
           cv.Paint([](vec2 p) { return Segment(p, {0.38f, 0.61f}, {0.38f, 0.54f}, 0.035f); }, ink);
           cv.Paint([](vec2 p) { return Circle(p, {0.38f, 0.44f}, 0.045f); }, ink);
           cv.Paint([](vec2 p) { return Segment(p, {0.62f, 0.8f}, {0.62f, 0.56f}, 0.045f); }, ink);
           cv.Paint([](vec2 p) { return Circle(p, {0.62f, 0.44f}, 0.05f); }, ink);
         });
       }},
      {"speech_angry",  // a cross-mark of anger and a zigzag
       [ink] {
         return Speech([ink](Canvas& cv) {
           cv.Paint(
               [](vec2 p) {
                 // The union of five strokes, each starting where the last one ended, so the
                 // zigzag has no breaks.
                 return std::min({Segment(p, {0.2f, 0.62f}, {0.32f, 0.72f}, 0.03f),
                                  Segment(p, {0.32f, 0.72f}, {0.44f, 0.5f}, 0.03f),
                                  Segment(p, {0.44f, 0.5f}, {0.56f, 0.72f}, 0.03f),
                                  Segment(p, {0.56f, 0.72f}, {0.68f, 0.5f}, 0.03f),
                                  Segment(p, {0.68f, 0.5f}, {0.8f, 0.62f}, 0.03f)});
               },
               ink);
         });
       }},
      // The ringing phone: a handset-sized phone with a caller and the call's glow.
      {"phone_call",
       [] {
         Canvas cv(128, 224);
         auto body = [](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.42f, 0.46f}, 0.1f); };
         cv.Paint([&](vec2 p) { return body(p) - 0.02f; }, Grey(0.08f));
         cv.Paint(body, Grey(0.16f));
         // The mix weight is 1 - p.y, so the screen is lightest at the top and darkens downwards.
         cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.36f, 0.4f}, 0.04f); },
                  [](vec2 p) { return glm::mix(Rgb(0.18f, 0.48f, 0.86f), Rgb(0.10f, 0.22f, 0.48f), 1 - p.y); });
         cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.66f}, 0.16f); }, Grey(0.92f));
         cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.7f}, 0.06f); }, Rgb(0.55f, 0.6f, 0.7f));
         cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.6f}, {0.09f, 0.04f}, 0.04f); }, Rgb(0.55f, 0.6f, 0.7f));
         for (float r : {0.2f, 0.25f}) {
           cv.Paint([r](vec2 p) { return Arc(p, {0.5f, 0.66f}, r, 0.008f, 0.2f, kPi - 0.2f); }, Grey(1.f, 0.8f));
         }
         cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.37f}, {0.22f, 0.025f}, 0.02f); }, Grey(1.f, 0.85f));
         cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.31f}, {0.14f, 0.018f}, 0.015f); }, Grey(1.f, 0.6f));
         return cv.Finish(false);
       }},
      {"call_accept", [] { return RoundIcon(Rgb(0.2f, 0.75f, 0.3f), 0.f); }},
      {"call_reject", [] { return RoundIcon(Rgb(0.9f, 0.22f, 0.2f), 0.25f); }},
      // The tutorial's "well done": a gold rosette with a tick and ribbons.
      {"congrats",
       [] {
         Canvas cv(256, 256);
         const vec4 gold = Rgb(1.f, 0.78f, 0.12f), goldDark = Rgb(0.82f, 0.46f, 0.05f);
         for (float sx : {-1.f, 1.f}) {
           cv.Paint([sx](vec2 p) {
             vec2 a{0.5f + sx * 0.08f, 0.45f}, b{0.5f + sx * 0.22f, 0.06f};
             // A ribbon with a notched end: the fourth corner lies 0.06 above the two tips. sx
             // mirrors the x offsets for the other ribbon, and its top edge at 0.45 is hidden by
             // the rosette painted next.
             return Polygon(p, {a, {a.x + sx * 0.1f, a.y}, {b.x + sx * 0.06f, b.y}, {b.x, b.y + 0.06f}, {b.x - sx * 0.06f, b.y}});
           }, Rgb(0.85f, 0.18f, 0.2f));
         }
         cv.Paint([](vec2 p) { return Cog(p, {0.5f, 0.58f}, 0.36f, 16); }, goldDark);
         cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.58f}, 0.31f); },
                  [gold](vec2 p) { return Mul(gold, 0.85f + 0.25f * p.y); });
         cv.Paint([](vec2 p) {
           return std::min(Segment(p, {0.36f, 0.6f}, {0.46f, 0.49f}, 0.045f),
                           Segment(p, {0.46f, 0.49f}, {0.66f, 0.72f}, 0.045f));
         }, Grey(1.f));
         return cv.Finish(false);
       }},
      // The workshop's sign: a spanner on blue.
      {"workshop_sign",
       [] {
         Canvas cv(256, 64, Rgb(0.16f, 0.36f, 0.75f));
         cv.Paint([](vec2 p) { return Segment(p, {0.08f, 0.5f}, {0.92f, 0.5f}, 0.008f); }, Grey(1.f, 0.25f));
         cv.Paint([](vec2 p) {
           float handle = Segment(p, {0.36f, 0.3f}, {0.6f, 0.7f}, 0.03f);
           // max with a negated distance cuts the small circle out of the large one, leaving the
           // spanner's open jaw.
           float jaw = std::max(Circle(p, {0.62f, 0.73f}, 0.09f), -Circle(p, {0.66f, 0.8f}, 0.05f));
           return std::min(handle, jaw);
         }, Grey(1.f));
         return cv.Finish(false);
       }},
  };
}

}  // namespace

// The tables are temporaries that live for the length of each loop, so the picture recipes can be
// moved out of theirs.
void RegisterStoryArt() {
  for (auto& [name, recipe] : Meshes()) MeshLibrary::Define(name, recipe);
  for (auto& [name, recipe] : Textures()) TextureLibrary::DefineRecipe(name, std::move(recipe));
}

}  // namespace bl
