#include "game/art/PropsArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/PictureKit.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {
constexpr float kTurn = 6.28318530717959f;
constexpr uint32_t kRed = MeshRgb(0.86f, 0.10f, 0.08f);
constexpr uint32_t kBlack = MeshRgb(0.10f, 0.10f, 0.11f);
constexpr uint32_t kSteel = MeshRgb(0.62f, 0.64f, 0.68f);
constexpr uint32_t kReflector = MeshRgb(0.95f, 0.95f, 0.92f);

// A prism of `depth` (along y, centred) over a flat outline in the XZ plane.
void Prism(MeshBuilder& b, const std::vector<glm::vec2>& outline, float depth) {
  const float h = depth * 0.5f;
  glm::vec3 mid(0.f);
  for (auto& p : outline) mid += glm::vec3(p.x, 0, p.y);
  mid /= static_cast<float>(outline.size());
  for (size_t i = 1; i + 1 < outline.size(); ++i) {
    for (float y : {-h, h}) {
      glm::vec3 a(outline[0].x, y, outline[0].y), c(outline[i].x, y, outline[i].y),
          d(outline[i + 1].x, y, outline[i + 1].y);
      b.Tri(a, c, d, {0, 0}, {1, 0}, {1, 1}, {0, y, 0});
    }
  }
  for (size_t i = 0; i < outline.size(); ++i) {
    glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
    glm::vec3 edgeMid((p.x + q.x) * 0.5f, 0, (p.y + q.y) * 0.5f);
    b.Quad({p.x, -h, p.y}, {q.x, -h, q.y}, {q.x, h, q.y}, {p.x, h, p.y}, edgeMid - mid);
  }
}

// 1 long along +z from -0.5 to 0.5, 0.9 across the head, 0.24 thick: a guide arrow that reads
// from far off. Shaft and head are separate convex prisms, so every face points out.
void GuideArrow(MeshBuilder& b) {
  b.color = kMeshPaint;
  Prism(b, {{-0.17f, -0.5f}, {0.17f, -0.5f}, {0.17f, 0.02f}, {-0.17f, 0.02f}}, 0.24f);
  Prism(b, {{-0.45f, 0.f}, {0.45f, 0.f}, {0.f, 0.5f}}, 0.24f);
}

// A boom 1 long along +x from its hinge, in red and white stripes (its own colours).
void BoomArm(MeshBuilder& b) {
  const int stripes = 8;
  for (int i = 0; i < stripes; ++i) {
    b.color = i % 2 ? kReflector : kRed;
    float x0 = static_cast<float>(i) / stripes, x1 = static_cast<float>(i + 1) / stripes;
    b.Box({(x0 + x1) * 0.5f, 0, 0}, {x1 - x0, 0.1f, 0.08f});
  }
  b.color = kBlack;
  b.Box({0.995f, 0, 0}, {0.02f, 0.12f, 0.1f});
}

// Four blades in the XY plane about a hub on the z axis; blades take the paint.
void Rotor(MeshBuilder& b) {
  glm::mat4 keep = b.xf;
  b.color = kSteel;
  b.xf = keep * glm::rotate(glm::mat4(1.f), kTurn * 0.25f, glm::vec3(1, 0, 0));
  b.Frustum(-0.12f, 0.12f, 0.16f, 0.16f, 10, true, true);
  b.xf = keep;
  b.color = kMeshPaint;
  for (int i = 0; i < 4; ++i) {
    b.xf = keep *
           glm::rotate(glm::mat4(1.f), kTurn * 0.25f * static_cast<float>(i), glm::vec3(0, 0, 1));
    b.Box({0, 0.85f, 0.02f}, {0.26f, 1.4f, 0.04f});
  }
  b.xf = keep;
}

// A retractable road bollard, 0.9 high, yellow (paint) with two reflective bands.
void Bollard(MeshBuilder& b) {
  b.color = kMeshPaint;
  b.Frustum(0, 0.55f, 0.11f, 0.11f, 10, false, false);
  b.color = kReflector;
  b.Frustum(0.55f, 0.65f, 0.11f, 0.11f, 10, false, false);
  b.color = kMeshPaint;
  b.Frustum(0.65f, 0.75f, 0.11f, 0.11f, 10, false, false);
  b.color = kReflector;
  b.Frustum(0.75f, 0.82f, 0.11f, 0.11f, 10, false, false);
  b.color = kMeshPaint;
  b.Frustum(0.82f, 0.9f, 0.11f, 0.08f, 10, false, true);
}

// A blue parking sign with a white P.
ImageData ParkingSign() {
  using namespace picture;
  Canvas cv(128, 128);
  cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.1f); }, Grey(1.f));
  cv.Paint(
      [](vec2 p) {
        return RoundBox(p, {0.5f, 0.5f}, {0.42f, 0.42f}, 0.07f);
      },
      Rgb(0.10f, 0.36f, 0.80f));
  cv.Paint(
      [](vec2 p) {
        float stem = Segment(p, {0.38f, 0.22f}, {0.38f, 0.78f}, 0.065f);
        float bowl = Arc(p, {0.5f, 0.63f}, 0.15f, 0.065f, -kPi * 0.5f, kPi * 0.5f);
        float top = Segment(p, {0.38f, 0.78f}, {0.5f, 0.78f}, 0.065f);
        float mid = Segment(p, {0.38f, 0.48f}, {0.5f, 0.48f}, 0.065f);
        return std::min({stem, bowl, top, mid});
      },
      Grey(1.f));
  return cv.Finish(false);
}

}  // namespace

void RegisterPropsArt() {
  MeshLibrary::Define("guide_arrow", GuideArrow);
  MeshLibrary::Define("boom_arm", BoomArm);
  MeshLibrary::Define("rotor", Rotor);
  MeshLibrary::Define("bollard", Bollard);
  TextureLibrary::DefineRecipe("sign_parking", ParkingSign);
}

}  // namespace bl
