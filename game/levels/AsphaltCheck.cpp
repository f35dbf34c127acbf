/*
 * Checks that a level's goal bay, bays and parked cars stand on its asphalt, and returns a message
 * for each footprint that does not. OffAsphalt walks the items and hands each to Check, which
 * turns eight outline points into world positions and looks for a pad under each. Goals of kind
 * Zone are skipped.
 */
#include "game/levels/AsphaltCheck.h"

#include <cmath>

#include <fmt/format.h>

namespace bl {
namespace {

constexpr float kSlack = 0.05f;  // metres a footprint may overhang (paint and rounding)

glm::vec2 Rotate(glm::vec2 v, float headingDeg) {
  const float a = glm::radians(headingDeg);
  // Heading 0 faces +z, 90 faces +x: local (x across, z along).
  return {v.x * std::cos(a) + v.y * std::sin(a), -v.x * std::sin(a) + v.y * std::cos(a)};
}

// Turning by the negative heading brings the point into the pad's own axes, so a plain box test
// works for turned pads. A pad 10 wide accepts local x up to 5.05.
bool OnPad(glm::vec2 p, const LevelDef::Pad& pad) {
  const glm::vec2 local = Rotate(p - pad.at, -pad.heading);
  return std::abs(local.x) <= pad.size.x * 0.5f + kSlack && std::abs(local.y) <= pad.size.y * 0.5f + kSlack;
}

bool OnAsphalt(glm::vec2 p, const LevelDef& level) {
  for (const auto& g : level.ground) {
    if (OnPad(p, g)) return true;
  }
  return false;
}

// Points are tested one by one, so a footprint may span several pads. The first miss ends the
// check, which keeps it to one message per item.
void Check(const LevelDef& level, const std::string& what, glm::vec2 at, float heading, glm::vec2 size,
           std::vector<std::string>& out) {
  const glm::vec2 h = size * 0.5f;
  const glm::vec2 samples[] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}, {0, -h.y}, {0, h.y}, {-h.x, 0}, {h.x, 0}};
  for (glm::vec2 s : samples) {
    const glm::vec2 p = at + Rotate(s, heading);
    if (!OnAsphalt(p, level)) {
      out.push_back(fmt::format("{} at [{:g}, {:g}] is off the asphalt at [{:.2f}, {:.2f}]", what, at.x, at.y, p.x, p.y));
      return;
    }
  }
}

}  // namespace

// Other kinds get the size of a car.
glm::vec2 ParkedFootprint(const std::string& kind) {
  if (kind == "van") return {1.9f, 4.9f};
  if (kind == "pickup") return {1.9f, 5.3f};
  return {1.8f, 4.2f};
}

std::vector<std::string> OffAsphalt(const LevelDef& level) {
  std::vector<std::string> out;
  if (level.goal.kind != LevelDef::GoalKind::Zone) {
    Check(level, "the goal bay", level.goal.at, level.goal.heading, level.goal.size, out);
  }
  for (size_t i = 0; i < level.bays.size(); ++i) {
    const auto& b = level.bays[i];
    Check(level, fmt::format("bay {}", i + 1), b.at, b.heading, b.size, out);
  }
  for (size_t i = 0; i < level.parked.size(); ++i) {
    const auto& p = level.parked[i];
    Check(level, fmt::format("parked {} {}", p.kind, i + 1), p.at, p.heading, ParkedFootprint(p.kind), out);
  }
  return out;
}

}  // namespace bl
