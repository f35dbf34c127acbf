/*
 * Computes which part of a unit square a partly filled image shows, as a polygon whose corners are
 * fractions of the image. Straight fills are plain rectangles. Radial fills sweep from a centre
 * point: Boundary finds where a ray leaves the square, and Radial joins the start, the corners
 * passed and the end. An empty result means nothing is shown.
 */
#include "engine/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

namespace bl {
namespace {
constexpr float kPi = 3.14159265358979f;

// Where a ray from `c` (inside or on the unit square) at `deg` leaves the square.
glm::vec2 Boundary(glm::vec2 c, float deg) {
  float a = deg * kPi / 180.f;
  glm::vec2 d(std::cos(a), std::sin(a));
  float t = 1e9f;
  // The nearest side hit wins. A ray almost parallel to a side pair skips it, which avoids
  // dividing by nearly zero. From (0.5, 0.5) at 0 degrees, t = 0.5 and the ray leaves at (1, 0.5).
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, ((d.x > 0 ? 1.f : 0.f) - c.x) / d.x);
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, ((d.y > 0 ? 1.f : 0.f) - c.y) / d.y);
  glm::vec2 p = c + d * std::max(t, 0.f);
  return glm::clamp(p, glm::vec2(0.f), glm::vec2(1.f));
}

// A sweep about `c` over the angle range [lo, hi] (degrees, counter-clockwise positive):
// clockwise fills start at hi and turn down, counter-clockwise ones start at lo.
std::vector<glm::vec2> Radial(glm::vec2 c, float lo, float hi, bool clockwise, float amount) {
  float sweep = (hi - lo) * amount;
  float from = clockwise ? hi : lo;
  float to = clockwise ? hi - sweep : lo + sweep;
  float a0 = std::min(from, to), a1 = std::max(from, to);
  std::vector<glm::vec2> poly{c, Boundary(c, from)};
  // Corners the sweep passes, in sweep order.
  std::vector<float> corners;
  // Without its corners the outline would cut straight across them. A clockwise quarter of
  // Radial360 from origin 0 runs from 270 down to 180 degrees; corner (0, 0) lies at -135, becomes
  // 225 and is kept, giving (0.5, 0.5), (0.5, 0), (0, 0), (0, 0.5).
  for (glm::vec2 k : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    glm::vec2 d = k - c;
    // The centre of a Radial90 fill is itself a corner and has no direction.
    if (glm::length(d) < 1e-6f) continue;
    float ang = std::atan2(d.y, d.x) * 180.f / kPi;
    while (ang < a0) ang += 360.f;
    while (ang - 360.f >= a0) ang -= 360.f;
    // Corners right at either end are left out, as the end points already cover them.
    if (ang > a0 + 1e-4f && ang < a1 - 1e-4f) corners.push_back(ang);
  }
  std::sort(corners.begin(), corners.end());
  // The points must follow the sweep, or the outline would cross itself.
  if (clockwise) std::reverse(corners.begin(), corners.end());
  for (float ang : corners) poly.push_back(Boundary(c, ang));
  poly.push_back(Boundary(c, to));
  return poly;
}
}  // namespace

std::vector<glm::vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount) {
  // NaN counts as empty here too.
  amount = !(amount > 0.f) ? 0.f : std::min(amount, 1.f);
  if (amount <= 0.f) return {};
  // Wraps any integer into 0 to 3, negatives included (-1 becomes 3), so the tables below are
  // never read out of range.
  origin = ((origin % 4) + 4) % 4;
  switch (method) {
    case FillMethod::Horizontal: {
      // Odd origins fill from the far side: amount 0.3 covers x from 0.7 to 1.
      float x0 = (origin % 2 == 0) ? 0.f : 1.f - amount;
      return {{x0, 0}, {x0 + amount, 0}, {x0 + amount, 1}, {x0, 1}};
    }
    case FillMethod::Vertical: {
      float y0 = (origin % 2 == 0) ? 0.f : 1.f - amount;
      return {{0, y0}, {1, y0}, {1, y0 + amount}, {0, y0 + amount}};
    }
    case FillMethod::Radial90: {
      static const glm::vec2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      // The angle at which each corner's quarter turn into the square begins; from (0, 1) it spans
      // -90 to 0.
      static const float kLo[] = {0.f, -90.f, 180.f, 90.f};
      return Radial(kCorner[origin], kLo[origin], kLo[origin] + 90.f, clockwise, amount);
    }
    case FillMethod::Radial180: {
      static const glm::vec2 kEdge[] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static const float kLo[] = {0.f, -90.f, 180.f, 90.f};
      return Radial(kEdge[origin], kLo[origin], kLo[origin] + 180.f, clockwise, amount);
    }
    case FillMethod::Radial360: {
      static const float kStart[] = {-90.f, 0.f, 90.f, 180.f};
      return Radial({0.5f, 0.5f}, kStart[origin], kStart[origin] + 360.f, clockwise, amount);
    }
  }
  return {};
}

std::vector<glm::vec2> ImageFillPolygon(const UIDrawItem& image) {
  // Other image types ignore the fill settings and show the whole square.
  if (image.imageType != ImageType::Filled) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return FillPolygon(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount);
}

}  // namespace bl
