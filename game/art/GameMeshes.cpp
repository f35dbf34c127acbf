/*
 * Builds simple models out of boxes, frustums, tapers and quads, and defines them by name in
 * MeshLibrary. RegisterGameMeshes walks a static table that pairs each name with a recipe, a
 * function that draws into the MeshBuilder it is given. The builder's colour and transform are
 * shared state: a colour holds for the shapes after it, and the vehicle helpers go back to paint
 * when done so that they can be chained. Vehicles stand on y = 0 with their headlights towards +z.
 */
#include "game/art/GameMeshes.h"

#include <array>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace bl {
namespace {
constexpr float kPi = 3.14159265358979f;

// Fixed colours: alpha 0 tells the renderer to leave them alone (tyres stay black on a red
// car); white with alpha 255 is paint, which takes the material colour.
constexpr uint32_t kWhite = kMeshPaint;
constexpr uint32_t kTyre = MeshRgb(0.13f, 0.13f, 0.14f);
constexpr uint32_t kHub = MeshRgb(0.72f, 0.73f, 0.75f);
constexpr uint32_t kGlass = MeshRgb(0.20f, 0.26f, 0.33f);
constexpr uint32_t kTrim = MeshRgb(0.22f, 0.22f, 0.24f);
constexpr uint32_t kHeadlight = MeshRgb(1.f, 0.97f, 0.80f);
constexpr uint32_t kTaillight = MeshRgb(0.85f, 0.08f, 0.06f);
constexpr uint32_t kSkin = MeshRgb(0.93f, 0.76f, 0.62f);
constexpr uint32_t kHair = MeshRgb(0.25f, 0.17f, 0.10f);
constexpr uint32_t kJeans = MeshRgb(0.22f, 0.28f, 0.46f);
constexpr uint32_t kShoes = MeshRgb(0.15f, 0.12f, 0.10f);
constexpr uint32_t kBark = MeshRgb(0.45f, 0.30f, 0.18f);
constexpr uint32_t kLeaves = MeshRgb(0.27f, 0.60f, 0.26f);
constexpr uint32_t kLeavesDark = MeshRgb(0.20f, 0.50f, 0.22f);
constexpr uint32_t kOrange = MeshRgb(1.f, 0.45f, 0.05f);
constexpr uint32_t kPole = MeshRgb(0.55f, 0.57f, 0.60f);

// The tyre has a 0.01 thick hub on both faces, so one wheel fits either side of a car. The axle
// transform is put on top of the caller's and taken off again at the end; otherwise the next shape
// would be placed along this axle.
void Wheel(MeshBuilder& b, glm::vec3 at, float radius, float width) {
  glm::mat4 keep = b.xf;
  b.xf = keep * MeshBuilder::AxleX(at);
  b.color = kTyre;
  b.Frustum(-width * 0.5f, width * 0.5f, radius, radius, 12, true, true);
  b.color = kHub;
  b.Frustum(width * 0.5f, width * 0.5f + 0.01f, radius * 0.55f, radius * 0.55f, 8, false, true);
  b.Frustum(-width * 0.5f - 0.01f, -width * 0.5f, radius * 0.55f, radius * 0.55f, 8, true, false);
  b.xf = keep;
  b.color = kWhite;
}

// Setting the centre at a height of `radius` makes the tyres touch y = 0. `track` runs between
// wheel centres: for the car, 1.6 and a width of 0.24 put the outer faces at x = 0.92, just past
// the body side at 0.9, so the wheels show.
void CarWheels(MeshBuilder& b, float track, float wheelbase, float radius, float width) {
  for (float sx : {-1.f, 1.f}) {
    for (float sz : {-1.f, 1.f})
      Wheel(b, {sx * track * 0.5f, radius, sz * wheelbase * 0.5f}, radius, width);
  }
}

// The two insets line up the outer edges of the lamps: at a half width of 0.9, a headlight ends at
// 0.65 + 0.16 = 0.81 and a taillight at 0.68 + 0.13 = 0.81. `front` and `back` are the middle of
// the lamp's 0.04 depth, so half of it stands out beyond that plane.
void Lights(MeshBuilder& b, float halfWidth, float y, float front, float back) {
  b.color = kHeadlight;
  for (float sx : {-1.f, 1.f}) b.Box({sx * (halfWidth - 0.25f), y, front}, {0.32f, 0.13f, 0.04f});
  b.color = kTaillight;
  for (float sx : {-1.f, 1.f}) b.Box({sx * (halfWidth - 0.22f), y, back}, {0.26f, 0.12f, 0.04f});
  b.color = kWhite;
}

void CarBody(MeshBuilder& b) {
  b.color = kWhite;
  // Spans y 0.34 to 0.90, and the cabin starts at 0.9, so a change to this box has to move the
  // cabin too.
  b.Box({0, 0.62f, 0}, {1.8f, 0.56f, 4.2f});
  std::array<uint32_t, 6> cabin{kGlass, kGlass, kWhite, kWhite, kGlass, kGlass};
  b.Taper({0, 0.9f, -0.25f}, {1.66f, 2.3f}, {1.38f, 1.6f}, 0.56f, -0.1f, cabin);
  b.color = kTrim;
  // Slightly wider than the body and ending at z 2.12 against its 2.1, so the bumper's faces don't
  // coincide with the body's.
  b.Box({0, 0.42f, 2.06f}, {1.84f, 0.18f, 0.12f});
  b.Box({0, 0.42f, -2.06f}, {1.84f, 0.18f, 0.12f});
  Lights(b, 0.9f, 0.74f, 2.1f, -2.1f);
}

void VanBody(MeshBuilder& b) {
  b.color = kWhite;
  b.Box({0, 0.72f, 0}, {1.9f, 0.72f, 4.9f});
  std::array<uint32_t, 6> box{kWhite, kWhite, kWhite, kWhite, kWhite, kGlass};
  // The roof is 0.4 shorter than the base, and the shift of -0.2 puts all of that at the front:
  // the rear edge stays at z -2.45 while the front goes from 1.75 to 1.35.
  b.Taper({0, 1.08f, -0.35f}, {1.88f, 4.2f}, {1.8f, 3.8f}, 1.0f, -0.2f, box);
  b.color = kGlass;
  // The van's sides are paint, so its side windows are thin slabs. Their outer faces at x 0.955
  // stay clear of the side, which leans in from 0.94 to 0.90.
  for (float sx : {-1.f, 1.f}) b.Box({sx * 0.935f, 1.55f, 1.2f}, {0.04f, 0.45f, 0.9f});
  b.color = kTrim;
  b.Box({0, 0.45f, 2.45f}, {1.94f, 0.2f, 0.12f});
  b.Box({0, 0.45f, -2.45f}, {1.94f, 0.2f, 0.12f});
  Lights(b, 0.95f, 0.85f, 2.45f, -2.45f);
}

void PickupBody(MeshBuilder& b) {
  b.color = kWhite;
  b.Box({0, 0.7f, 0}, {1.9f, 0.6f, 5.3f});
  std::array<uint32_t, 6> cab{kGlass, kGlass, kWhite, kWhite, kGlass, kGlass};
  b.Taper({0, 1.0f, 0.75f}, {1.8f, 1.9f}, {1.6f, 1.4f}, 0.75f, -0.1f, cab);
  // The bed's side walls run from z -2.6 to -0.1, a little into the cab, whose base ends at -0.2,
  // so no gap opens between them.
  for (float sx : {-1.f, 1.f}) b.Box({sx * 0.9f, 1.18f, -1.35f}, {0.1f, 0.36f, 2.5f});
  b.Box({0, 1.18f, -2.6f}, {1.9f, 0.36f, 0.1f});
  b.color = kTrim;
  b.Box({0, 0.45f, 2.7f}, {1.94f, 0.2f, 0.12f});
  b.Box({0, 0.45f, -2.7f}, {1.94f, 0.2f, 0.12f});
  Lights(b, 0.95f, 0.85f, 2.66f, -2.66f);
}

using Recipe = MeshLibrary::Recipe;

// Built on the first call and kept for the run. The recipes capture nothing, so they can be run at
// any later time.
const std::vector<std::pair<const char*, Recipe>>& Recipes() {
  static const std::vector<std::pair<const char*, Recipe>> recipes = {
      {"wheel",
       [](MeshBuilder& b) {
         Wheel(b, {0, 0, 0}, 0.33f, 0.24f);
       }},
      {"arrow",
       [](MeshBuilder& b) {
         b.Box({0, 0, -0.2f}, {0.3f, 0.15f, 0.6f});
         glm::vec3 t[3] = {{-0.38f, 0, 0.1f}, {0.38f, 0, 0.1f}, {0, 0, 0.5f}};
         for (float y : {-0.075f, 0.075f}) {
           glm::vec3 o(0, y, 0);
           // The sign of y turns the lower face down and the upper one up.
           b.Tri(t[0] + o, t[1] + o, t[2] + o, {0, 0}, {1, 0}, {0.5f, 1}, {0, y, 0});
         }
         for (int i = 0; i < 3; ++i) {
           glm::vec3 p = t[i], q = t[(i + 1) % 3];
           // Points away from (0, 0, 0.23), a spot inside the head near its centroid, so each side
           // faces outwards: the back edge, with its middle at z 0.1, gets -0.13 in z.
           glm::vec3 out = (p + q) * 0.5f - glm::vec3(0, 0, 0.23f);
           b.Quad(p + glm::vec3(0, -0.075f, 0), q + glm::vec3(0, -0.075f, 0),
                  q + glm::vec3(0, 0.075f, 0), p + glm::vec3(0, 0.075f, 0), out);
         }
       }},
      {"road_straight",
       [](MeshBuilder& b) {
         b.Quad({-3.5f, 0, -5}, {3.5f, 0, -5}, {3.5f, 0, 5}, {-3.5f, 0, 5}, {0, 1, 0}, {0, 0},
                {1, 0}, {1, 1}, {0, 1});
       }},
      {"road_corner",
       [](MeshBuilder& b) {
         const float R = 10.5f, w = 3.5f;
         const int segs = 8;
         for (int i = 0; i < segs; ++i) {
           float a0 = kPi * 0.5f * i / segs, a1 = kPi * 0.5f * (i + 1) / segs;
           // The turn's centre is at x = R. The centre line starts at the origin heading +z and
           // ends at (10.5, 0, 10.5) heading +x, and the starting edge spans x -3.5 to 3.5, the
           // width of road_straight.
           auto P = [&](float a, float r) {
             return glm::vec3(R - r * std::cos(a), 0, r * std::sin(a));
           };
           // Arc length along the centre line over 10, so the texture keeps the scale of
           // road_straight, where v goes from 0 to 1 in 10 units.
           float v0 = R * a0 / 10.f, v1 = R * a1 / 10.f;
           b.Quad(P(a0, R + w), P(a0, R - w), P(a1, R - w), P(a1, R + w), {0, 1, 0}, {0, v0},
                  {1, v0}, {1, v1}, {0, v1});
         }
       }},
      {"road_junction",
       [](MeshBuilder& b) {
         b.Quad({-3.5f, 0, -3.5f}, {3.5f, 0, -3.5f}, {3.5f, 0, 3.5f}, {-3.5f, 0, 3.5f}, {0, 1, 0});
       }},
      {"parking_bay",
       [](MeshBuilder& b) {
         auto line = [&](float x0, float z0, float x1, float z1) {
           // Raised 0.012 so that the paint doesn't flicker against a road surface at y = 0.
           b.Quad({x0, 0.012f, z0}, {x1, 0.012f, z0}, {x1, 0.012f, z1}, {x0, 0.012f, z1},
                  {0, 1, 0});
         };
         line(-1.25f, -2.5f, -1.15f, 2.5f);
         line(1.15f, -2.5f, 1.25f, 2.5f);
         line(-1.15f, 2.4f, 1.15f, 2.5f);
       }},
      {"zebra",
       [](MeshBuilder& b) {
         for (int k = 0; k < 7; ++k) {
           // One stripe per unit with a margin of 0.25 at both ends: the first covers -3.25 to
           // -2.75, the last 2.75 to 3.25, on a road 7 wide.
           float x0 = -3.5f + k + 0.25f, x1 = x0 + 0.5f;
           b.Quad({x0, 0.012f, -1.75f}, {x1, 0.012f, -1.75f}, {x1, 0.012f, 1.75f},
                  {x0, 0.012f, 1.75f}, {0, 1, 0});
         }
       }},
      {"kerb",
       [](MeshBuilder& b) {
         b.Box({0, 0.075f, 0}, {0.3f, 0.15f, 1.f});
       }},
      {"car_body", [](MeshBuilder& b) { CarBody(b); }},
      {"car",
       [](MeshBuilder& b) {
         CarBody(b);
         CarWheels(b, 1.6f, 2.6f, 0.33f, 0.24f);
       }},
      {"van",
       [](MeshBuilder& b) {
         VanBody(b);
         CarWheels(b, 1.66f, 3.1f, 0.36f, 0.26f);
       }},
      {"pickup",
       [](MeshBuilder& b) {
         PickupBody(b);
         CarWheels(b, 1.66f, 3.3f, 0.38f, 0.28f);
       }},
      {"person",
       [](MeshBuilder& b) {
         b.color = kShoes;
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.1f, 0.04f, 0.03f}, {0.15f, 0.08f, 0.27f});
         b.color = kJeans;
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.1f, 0.48f, 0}, {0.15f, 0.8f, 0.18f});
         // Torso and arms are paint, so the material colour dresses the person. The torso starts
         // at 0.87, just below the tops of the legs at 0.88, to leave no gap.
         b.color = kWhite;
         b.Box({0, 1.17f, 0}, {0.44f, 0.6f, 0.24f});
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.29f, 1.15f, 0}, {0.12f, 0.58f, 0.14f});
         b.color = kSkin;
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.29f, 0.8f, 0}, {0.1f, 0.12f, 0.1f});
         b.Box({0, 1.5f, 0}, {0.1f, 0.08f, 0.1f});
         b.Sphere({0, 1.62f, 0}, 0.13f, 10, 6);
         b.color = kHair;
         // A slightly larger sphere than the head, cut off below 10 degrees of latitude, so it
         // covers the crown and leaves the face free.
         b.Sphere({0, 1.65f, -0.01f}, 0.135f, 10, 3, 10.f, 90.f);
       }},
      {"tree",
       [](MeshBuilder& b) {
         b.color = kBark;
         b.Frustum(0, 1.6f, 0.16f, 0.12f, 7, false, false);
         b.color = kLeavesDark;
         b.Frustum(1.2f, 3.4f, 1.3f, 0.f, 8, true, false);
         b.color = kLeaves;
         b.Frustum(2.4f, 4.6f, 0.95f, 0.f, 8, true, false);
       }},
      {"bush",
       [](MeshBuilder& b) {
         b.color = kLeaves;
         b.Sphere({0, 0.45f, 0}, 0.6f, 8, 5, -20.f, 90.f);
       }},
      {"traffic_cone",
       [](MeshBuilder& b) {
         b.color = kOrange;
         b.Box({0, 0.02f, 0}, {0.42f, 0.04f, 0.42f});
         // Each section starts with the radius the one below ends on (0.12, then 0.088), which
         // keeps the outline unbroken across the colour bands; change them in pairs.
         b.Frustum(0.04f, 0.3f, 0.17f, 0.12f, 10, false, false);
         b.color = kWhite;
         b.Frustum(0.3f, 0.45f, 0.12f, 0.088f, 10, false, false);
         b.color = kOrange;
         b.Frustum(0.45f, 0.72f, 0.088f, 0.f, 10, false, false);
       }},
      {"lamp_post",
       [](MeshBuilder& b) {
         b.color = kPole;
         b.Frustum(0, 5.f, 0.08f, 0.06f, 8, false, true);
         b.Box({0, 4.95f, 0.5f}, {0.08f, 0.08f, 1.0f});
         b.color = kHeadlight;
         // Overlaps the end of the arm, which reaches z 1.0, and hangs below it: its underside is
         // at 4.83, the arm's at 4.91.
         b.Box({0, 4.88f, 0.95f}, {0.3f, 0.1f, 0.45f});
       }},
  };
  return recipes;
}
}  // namespace

void RegisterGameMeshes() {
  for (auto& [name, recipe] : Recipes()) MeshLibrary::Define(name, recipe);
}

}  // namespace bl
