/*
 * Answers where a level's asphalt lies, from pads held as plain data in the level's own frame.
 * OnAsphalt brings a world point into that frame and tries it against the pads in turn;
 * AsphaltAlong builds on it, sampling outwards both ways from a point. No result is kept between
 * queries, so a change to the pads or the transform counts from the next call.
 */
#include "game/levels/LevelInfo.h"

#include <cmath>

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace bl {
namespace {

constexpr float kStep = 0.05f;     // m, how finely the edge of the asphalt is found
constexpr float kFarthest = 200.f;  // m, no level's asphalt runs further than this

bool OnPad(const LevelInfo::GroundPad& p, glm::vec2 at) {
  float h = glm::radians(p.heading);
  glm::vec2 d = at - p.at;
  // Into the pad's frame: +z along its heading, +x to its right.
  float along = d.x * std::sin(h) + d.y * std::cos(h);
  float across = d.x * std::cos(h) - d.y * std::sin(h);
  return std::abs(across) <= p.size.x / 2 && std::abs(along) <= p.size.y / 2;
}

}  // namespace

void LevelInfo::GroundPad::Reflect(Reflector& r) {
  r.field("at", at, Range::Between(-2000, 2000))
      .field("size", size, Range::Between(0, 4000))
      .field("heading", heading, Range::Between(-720, 720));
}

void LevelInfo::Reflect(Reflector& r) {
  r.field("start", start)
      .field("environment", environment)
      .field("ground", ground)
      .field("instructions", instructions)
      .field("par", par, Range::Between(0, 36000))
      .field("fillerAmount", fillerAmount, Range::Between(0, 1))
      .field("showInstructions", showInstructions)
      .field("showHealthBar", showHealthBar)
      .field("barIcon", barIcon);
}

bool LevelInfo::OnAsphalt(const glm::vec3& world) const {
  glm::vec3 local = transform().InverseTransformPoint(world);
  for (const GroundPad& p : ground) {
    if (OnPad(p, {local.x, local.z})) return true;
  }
  return false;
}

bool LevelInfo::AsphaltAlong(const glm::vec3& world, const glm::vec3& dir, float& behind, float& ahead) const {
  behind = ahead = 0.f;
  glm::vec3 flat(dir.x, 0.f, dir.z);
  // A zero or vertical direction has no horizontal part to normalise, so it gives false with both
  // distances at 0, as a point off the asphalt does.
  if (glm::length(flat) < 1e-6f || !OnAsphalt(world)) return false;
  flat = glm::normalize(flat);
  auto reach = [&](float sign) {
    // Advances only while the next sample is still on a pad, so an edge 1.02 m away gives about
    // 1.00 m.
    float s = 0.f;
    while (s < kFarthest && OnAsphalt(world + flat * (sign * (s + kStep)))) s += kStep;
    return s;
  };
  behind = reach(-1.f);
  ahead = reach(1.f);
  return true;
}

}  // namespace bl
