/*
 * Works out where lane lines and kerbs go from the level's geometry alone. RoadMarkings::For picks
 * the ground pads that are shaped like roads and followed by the route, and gathers everything the
 * markings must avoid as rectangles. ClearRuns then walks each edge and the centre line of such a
 * pad and returns the free stretches, which become lines, kerbs and dashes.
 */
#include "game/levels/RoadMarkings.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace bl {
namespace {

// The spacing of ClearRuns' samples, so the ends of a run are multiples of it from the start of
// the line.
constexpr float kStep = 0.2f;
constexpr float kEdgeInset = 0.35f;
constexpr float kDash = 3.f, kGap = 3.f;

// Local +z of a heading is (sin, cos), local +x is (cos, -sin).
std::pair<glm::vec2, glm::vec2> Axes(float heading) {
  float r = glm::radians(heading);
  return {{std::cos(r), -std::sin(r)}, {std::sin(r), std::cos(r)}};
}

// A rectangle turned by its heading and grown by `margin` on every side. Contains projects the
// offset from the centre onto the two unit axes, so one test serves any heading; the border counts
// as inside.
struct Rect {
  glm::vec2 c, half, ax, az;
  Rect(glm::vec2 centre, glm::vec2 size, float heading, float margin = 0.f)
      : c(centre), half(size * 0.5f + glm::vec2(margin)) {
    std::tie(ax, az) = Axes(heading);
  }
  bool Contains(glm::vec2 p) const {
    glm::vec2 d = p - c;
    return std::abs(glm::dot(d, ax)) <= half.x && std::abs(glm::dot(d, az)) <= half.y;
  }
};

glm::vec2 CarSize(const std::string& kind) {
  if (kind == "van") return {1.9f, 4.9f};
  if (kind == "pickup") return {1.9f, 5.3f};
  return {1.8f, 4.2f};
}

// The road's frame with `along` its long side.
struct Frame {
  glm::vec2 c, along, across;
  float length, width;
};
// A pad that is wider than it is long runs along its local x, and a square one along z. Size (20,
// 8) gives length 20 and width 8 along x.
Frame RoadFrame(const LevelDef::Pad& pad) {
  auto [ax, az] = Axes(pad.heading);
  if (pad.size.y >= pad.size.x) return {pad.at, az, ax, pad.size.y, pad.size.x};
  return {pad.at, ax, az, pad.size.x, pad.size.y};
}

// Cuts each leg of the route into equal pieces and tests their midpoints against the pad. `tot` is
// the route length found on the pad, `par` the same length weighted by the cosine of its angle to
// the road. A pad 40 long needs more than 10 of route on it, and a straight route may slant by
// about 31 degrees before it fails the 0.85 test.
bool RouteRunsAlong(const LevelDef::Pad& pad, const LevelDef& level) {
  Frame f = RoadFrame(pad);
  Rect rect(pad.at, pad.size, pad.heading);
  std::vector<glm::vec2> pts{level.start.at};
  for (auto& s : level.route) pts.push_back(s.to);
  float par = 0.f, tot = 0.f;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    glm::vec2 a = pts[i], b = pts[i + 1];
    float d = glm::length(b - a);
    // Two equal points give a leg without direction, and the division by `d` below needs a length
    // above zero.
    if (d < 1e-6f) continue;
    int n = std::max(1, static_cast<int>(d / 0.5f));
    float c = std::abs(glm::dot(b - a, f.along)) / d;
    for (int k = 0; k < n; ++k) {
      float t = (k + 0.5f) / n;
      if (rect.Contains(a + (b - a) * t)) {
        par += c * d / n;
        tot += d / n;
      }
    }
  }
  return tot > 0.25f * f.length && par >= 0.85f * tot;
}

// Stretches of p0 + along * s, s in [0, length], that touch nothing blocked.
std::vector<std::pair<float, float>> ClearRuns(glm::vec2 p0, glm::vec2 along, float length,
                                               const std::vector<Rect>& blocked, float minLen) {
  std::vector<std::pair<float, float>> runs;
  bool open = false;
  float start = 0.f;
  int n = static_cast<int>(length / kStep);
  for (int k = 0; k <= n; ++k) {
    float s = k * kStep;
    glm::vec2 p = p0 + along * s;
    bool free = std::none_of(blocked.begin(), blocked.end(), [&](const Rect& r) { return r.Contains(p); });
    if (free && !open) {
      open = true;
      start = s;
    }
    // A run closes at the first blocked sample, ending one step before it, or at the last sample
    // if that is free. Blocked first at 1.0, a run from 0 ends at 0.8, too short for a `minLen` of
    // 1.
    if ((!free || k == n) && open) {
      float end = free ? s : s - kStep;
      if (end - start >= minLen) runs.emplace_back(start, end);
      open = false;
    }
  }
  return runs;
}

// The inverse of Axes for +z: x is the sine and y the cosine, hence the argument order. For a pad
// that runs along its local x this gives the pad's heading plus 90.
float HeadingOf(glm::vec2 along) { return glm::degrees(std::atan2(along.x, along.y)); }

}  // namespace

RoadMarkings RoadMarkings::For(const LevelDef& level) {
  std::vector<Rect> keepOut;
  for (auto& b : level.bays) keepOut.emplace_back(b.at, b.size, b.heading, 0.4f);
  keepOut.emplace_back(level.goal.at, level.goal.size, level.goal.heading, 0.6f);
  for (auto& p : level.parked) keepOut.emplace_back(p.at, CarSize(p.kind), p.heading, 0.3f);
  RoadMarkings out;
  for (size_t i = 0; i < level.ground.size(); ++i) {
    const auto& pad = level.ground[i];
    Frame f = RoadFrame(pad);
    if (f.width < 6.5f || f.length < 2 * f.width || !RouteRunsAlong(pad, level)) continue;
    std::vector<Rect> others, kerbBlock;
    for (size_t j = 0; j < level.ground.size(); ++j) {
      if (j == i) continue;
      others.emplace_back(level.ground[j].at, level.ground[j].size, level.ground[j].heading, 0.3f);
      kerbBlock.emplace_back(level.ground[j].at, level.ground[j].size, level.ground[j].heading, 0.6f);
    }
    std::vector<Rect> lineBlock = others;
    lineBlock.insert(lineBlock.end(), keepOut.begin(), keepOut.end());
    kerbBlock.insert(kerbBlock.end(), keepOut.begin(), keepOut.end());
    for (auto& k : level.kerbs) kerbBlock.emplace_back(k.at, glm::vec2(0.6f, k.length), k.heading, 0.3f);
    const float heading = HeadingOf(f.along);
    // Half the marked length: markings keep 0.5 away from both ends of the pad.
    const float half = f.length / 2 - 0.5f;
    for (float side : {-1.f, 1.f}) {
      float off = side * (f.width / 2 - kEdgeInset);
      glm::vec2 p0 = f.c + f.across * off - f.along * half;
      for (auto [a, b] : ClearRuns(p0, f.along, 2 * half, lineBlock, 1.f)) {
        out.lines.push_back({p0 + f.along * ((a + b) / 2), b - a, heading, false});
      }
      // Kerbs sit just off the asphalt, where nothing else adjoins the edge.
      float koff = side * (f.width / 2 + 0.15f);
      glm::vec2 k0 = f.c + f.across * koff - f.along * half;
      for (auto [a, b] : ClearRuns(k0, f.along, 2 * half, kerbBlock, 2.f)) {
        out.kerbs.push_back({k0 + f.along * ((a + b) / 2), b - a, heading});
      }
    }
    // Centre dashes, each kept only where it is wholly clear.
    glm::vec2 p0 = f.c - f.along * half;
    // Dashes start 1 in and repeat every 6. On a pad 21 long the marked length is 20, so they
    // start at 1, 7 and 13; one at 19 would end at 22 and is left out.
    auto runs = ClearRuns(p0, f.along, 2 * half, lineBlock, kDash);
    for (float s = 1.f; s + kDash <= 2 * half; s += kDash + kGap) {
      bool clear = std::any_of(runs.begin(), runs.end(),
                               [&](auto& r) { return r.first <= s && s + kDash <= r.second + 1e-6f; });
      if (clear) out.lines.push_back({p0 + f.along * (s + kDash / 2), kDash, heading, true});
    }
  }
  return out;
}

}  // namespace bl
