#include "game/art/TrafficArt.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PictureKit.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {

constexpr uint32_t kPaint = kMeshPaint;
constexpr uint32_t kPole = MeshRgb(0.30f, 0.32f, 0.35f);
constexpr uint32_t kHousing = MeshRgb(0.12f, 0.13f, 0.14f);
constexpr uint32_t kLensOff = MeshRgb(0.20f, 0.21f, 0.22f);
constexpr uint32_t kBackplate = MeshRgb(0.95f, 0.95f, 0.92f);
constexpr uint32_t kSkin = MeshRgb(0.93f, 0.76f, 0.62f);
constexpr uint32_t kHair = MeshRgb(0.25f, 0.17f, 0.10f);
constexpr uint32_t kJeans = MeshRgb(0.22f, 0.28f, 0.46f);
constexpr uint32_t kShoes = MeshRgb(0.15f, 0.12f, 0.10f);
constexpr uint32_t kDeck = MeshRgb(0.46f, 0.48f, 0.50f);
constexpr uint32_t kHazard = MeshRgb(0.98f, 0.78f, 0.10f);
constexpr uint32_t kHazardDark = MeshRgb(0.12f, 0.12f, 0.12f);
constexpr uint32_t kSteel = MeshRgb(0.85f, 0.42f, 0.12f);

// A lens facing +z: a short cylinder turned about x.
void Lens(MeshBuilder& b, glm::vec3 at, float r, float depth, int sides = 14, float turnDegrees = 0.f) {
  glm::mat4 keep = b.xf;
  b.xf = keep * MeshBuilder::At(at) *
         glm::mat4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1) *  // y onto z
         glm::rotate(glm::mat4(1.f), glm::radians(turnDegrees), glm::vec3(0, 1, 0));
  b.Frustum(0.f, depth, r, r, sides, false, true);
  b.xf = keep;
}

void TrafficLightMesh(MeshBuilder& b) {
  b.color = kPole;
  b.Frustum(0.f, 0.12f, 0.16f, 0.14f, 10, false, true);
  b.Frustum(0.12f, 3.4f, 0.07f, 0.06f, 8, false, true);
  // The head: a back plate with a white rim so it reads against the sky, then the box.
  b.color = kBackplate;
  // Wider than the housing by 0.08 on each side and 0.06 above and below, which is the rim that
  // shows.
  b.Box({0, 2.95f, -0.08f}, {0.52f, 1.12f, 0.03f});
  b.color = kHousing;
  b.Box({0, 2.95f, 0.06f}, {0.36f, 1.0f, 0.26f});
  for (int i = 0; i < 3; ++i) {
    // Lens centres are at 3.27, 2.96 and 2.65, from top to bottom. Their z of 0.19 is the
    // housing's front face, 0.06 + 0.13.
    float y = 3.27f - 0.31f * static_cast<float>(i);
    b.color = kLensOff;
    Lens(b, {0, y, 0.19f}, 0.12f, 0.01f);
    // The visor over each lens.
    b.color = kHousing;
    b.Box({0, y + 0.13f, 0.28f}, {0.3f, 0.02f, 0.18f});
  }
  b.color = kPaint;
}

// Origin at the hips. Unlike the story figures, the head is part of this mesh and can't turn by
// itself.
void WalkerTorso(MeshBuilder& b) {
  b.color = kJeans;
  b.Box({0, 0.02f, 0}, {0.36f, 0.14f, 0.2f});
  b.color = kPaint;  // the shirt takes the walker's colour
  b.Box({0, 0.38f, 0}, {0.42f, 0.6f, 0.24f});
  b.color = kSkin;
  b.Box({0, 0.72f, 0}, {0.1f, 0.08f, 0.1f});
  b.Sphere({0, 0.84f, 0}, 0.13f, 10, 6);
  b.color = kHair;
  b.Sphere({0, 0.87f, -0.01f}, 0.135f, 10, 3, 10.f, 90.f);
  // A nose, so the way it faces shows from far.
  b.color = kSkin;
  b.Box({0, 0.83f, 0.13f}, {0.04f, 0.05f, 0.05f});
  b.color = kPaint;
}

// Hip at the origin and sole at -0.90, so the hip belongs 0.9 above the ground.
void WalkerLeg(MeshBuilder& b) {
  b.color = kJeans;
  b.Box({0, -0.41f, 0}, {0.15f, 0.82f, 0.18f});
  b.color = kShoes;
  b.Box({0, -0.86f, 0.04f}, {0.15f, 0.08f, 0.27f});
  b.color = kPaint;
}

void WalkerArm(MeshBuilder& b) {
  b.color = kPaint;
  b.Box({0, -0.26f, 0}, {0.12f, 0.52f, 0.14f});
  b.color = kSkin;
  b.Box({0, -0.57f, 0}, {0.1f, 0.12f, 0.1f});
  b.color = kPaint;
}

// The slab's top is at y = 0, so the mesh's height is that of the surface a car stands on; the
// stripes rise 0.02 above it.
void LiftDeck(MeshBuilder& b) {
  b.color = kDeck;
  b.Box({0, -0.15f, 0}, {3.4f, 0.3f, 6.4f});
  // Hazard stripes along both long edges and the ends.
  for (int i = 0; i < 16; ++i) {
    b.color = i % 2 ? kHazardDark : kHazard;
    // Sixteen blocks of 0.4 fill the 6.4 length exactly; the half step centres each block, from
    // -3.0 to 3.0.
    float z = -3.2f + 0.4f * (static_cast<float>(i) + 0.5f);
    for (float sx : {-1.f, 1.f}) b.Box({sx * 1.6f, 0.01f, z}, {0.2f, 0.02f, 0.4f});
  }
  for (int i = 0; i < 8; ++i) {
    b.color = i % 2 ? kHazardDark : kHazard;
    float x = -1.6f + 0.4f * (static_cast<float>(i) + 0.5f);
    for (float sz : {-1.f, 1.f}) b.Box({x, 0.01f, sz * 3.1f}, {0.4f, 0.02f, 0.2f});
  }
  b.color = kPaint;
}

void LiftFrame(MeshBuilder& b) {
  b.color = kSteel;
  for (float sx : {-1.f, 1.f}) {
    // The posts' inner faces are at x = 1.875 and the deck's edge is at 1.7, leaving 0.175 on each
    // side for it to pass.
    for (float sz : {-1.f, 1.f}) b.Box({sx * 2.0f, 2.5f, sz * 3.0f}, {0.25f, 5.f, 0.25f});
    b.Box({sx * 2.0f, 4.9f, 0}, {0.25f, 0.25f, 6.25f});
  }
  b.color = kPaint;
}

using namespace picture;

// A road sign: a red-rimmed triangle pointing down.
ImageData GiveWaySign() {
  Canvas cv(128, 128);
  const std::vector<vec2> outer{{0.06f, 0.86f}, {0.94f, 0.86f}, {0.5f, 0.1f}};
  const std::vector<vec2> inner{{0.22f, 0.77f}, {0.78f, 0.77f}, {0.5f, 0.29f}};
  // Growing the triangle by 0.03 also rounds its corners.
  cv.Paint([&](vec2 p) { return Polygon(p, outer) - 0.03f; }, vec4(0.85f, 0.1f, 0.1f, 1));
  cv.Paint([&](vec2 p) { return Polygon(p, inner); }, vec4(1, 1, 1, 1));
  return cv.Finish(false);
}

// A blue square with a walking figure on white stripes.
ImageData PedestrianSign() {
  Canvas cv(128, 128);
  cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.44f, 0.44f}, 0.08f); },
           vec4(0.1f, 0.35f, 0.8f, 1));
  const vec4 white(1, 1, 1, 1);
  for (int i = 0; i < 4; ++i) {
    float x = 0.2f + 0.2f * static_cast<float>(i);
    cv.Paint([=](vec2 p) { return RoundBox(p, {x, 0.2f}, {0.06f, 0.04f}, 0.01f); }, white);
  }
  const vec4 ink(0.05f, 0.05f, 0.08f, 1);
  cv.Paint([](vec2 p) { return Circle(p, {0.52f, 0.78f}, 0.065f); }, ink);
  // Body, legs and arms share end points: the legs start at the body's lower end, (0.48, 0.46),
  // and both arms at (0.51, 0.64). Move them together.
  cv.Paint([](vec2 p) { return Segment(p, {0.52f, 0.68f}, {0.48f, 0.46f}, 0.045f); }, ink);
  cv.Paint([](vec2 p) { return Segment(p, {0.48f, 0.46f}, {0.36f, 0.28f}, 0.035f); }, ink);
  cv.Paint([](vec2 p) { return Segment(p, {0.48f, 0.46f}, {0.62f, 0.3f}, 0.035f); }, ink);
  cv.Paint([](vec2 p) { return Segment(p, {0.51f, 0.64f}, {0.36f, 0.54f}, 0.03f); }, ink);
  cv.Paint([](vec2 p) { return Segment(p, {0.51f, 0.64f}, {0.66f, 0.56f}, 0.03f); }, ink);
  return cv.Finish(false);
}

// The finish flag's chequer in a ring, painted in the goal for colour-blind players:
// it tells the bay to park in from the others by pattern, not by its glow.
ImageData GoalChequer() {
  Canvas cv(128, 128);
  cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.47f); }, vec4(0.05f, 0.05f, 0.08f, 1));
  cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.41f); }, vec4(1, 1, 1, 1));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      if ((x + y) % 2) continue;
      const vec2 c(0.26f + 0.16f * static_cast<float>(x), 0.26f + 0.16f * static_cast<float>(y));
      cv.Paint([=](vec2 p) { return std::max(RoundBox(p, c, {0.08f, 0.08f}, 0.f), Circle(p, {0.5f, 0.5f}, 0.36f)); },
               vec4(0.05f, 0.05f, 0.08f, 1));
    }
  }
  return cv.Finish(false);
}

}  // namespace

void RegisterTrafficArt() {
  MeshLibrary::Define("traffic_light", TrafficLightMesh);
  MeshLibrary::Define("traffic_lamp", [](MeshBuilder& b) { Lens(b, {0, 0, 0}, 0.12f, 0.04f); });
  // Lamps that differ by shape too, for players who cannot tell red from green: stop is a
  // square, get ready a triangle, go stays round.
  MeshLibrary::Define("traffic_lamp_square", [](MeshBuilder& b) { Lens(b, {0, 0, 0}, 0.13f, 0.04f, 4, 45.f); });
  MeshLibrary::Define("traffic_lamp_triangle", [](MeshBuilder& b) { Lens(b, {0, -0.02f, 0}, 0.14f, 0.04f, 3, 180.f); });
  MeshLibrary::Define("walker_torso", WalkerTorso);
  MeshLibrary::Define("walker_leg", WalkerLeg);
  MeshLibrary::Define("walker_arm", WalkerArm);
  MeshLibrary::Define("lift_deck", LiftDeck);
  MeshLibrary::Define("lift_frame", LiftFrame);
  TextureLibrary::DefineRecipe("sign_give_way", GiveWaySign);
  TextureLibrary::DefineRecipe("sign_pedestrian", PedestrianSign);
  TextureLibrary::DefineRecipe("goal_chequer", GoalChequer);
}

}  // namespace bl
