/*
 * Computes pictures on the CPU from functions of a position in 0..1. The shape functions return a
 * signed distance, negative inside, and Canvas::Paint turns that distance into edge coverage and
 * blends the colour over what is already there, so the order of Paint calls is the stacking order.
 * Noise and Fbm repeat at the picture's borders and suit surfaces filled through Shade. Finish
 * converts the float pixels into the 8-bit ImageData that TextureLibrary stores.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/TextureLibrary.h"

// A kit for drawing pictures in code: signed-distance shapes, tiling noise and a canvas
// that lays shapes over each other, anti-aliased. The game draws its icons and surfaces
// with it (game/art); TextureLibrary::DefineRecipe takes the results.
namespace bl::picture {
using glm::vec2;
using glm::vec4;
inline constexpr float kPi = 3.14159265358979f;

// --- Signed distances in picture units (0..1 across, y up) -------------------------------

inline float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// `half` is the full half-size, rounded corners included. With half 0.2 and r 0.05, a point 0.3 to
// the right of the centre gives q.x = 0.15 and a distance of 0.15 - 0.05 = 0.1, which is 0.3 -
// 0.2.
inline float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
  vec2 q = glm::abs(p - c) - half + r;
  return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
inline float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
  vec2 pa = p - a, ba = b - a;
  // Clamping h to the segment gives round caps. The points a and b must differ, or this divides by
  // zero.
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - halfWidth;
}
// Keeps the smallest squared distance to an edge and takes one root at the end. The sign flips at
// each edge that a ray from p crosses, so an odd number of crossings means inside. Needs at least
// one vertex, and no two neighbours may coincide.
inline float Polygon(vec2 p, const std::vector<vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    vec2 e = v[j] - v[i], w = p - v[i];
    vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// A ring arc about c between angles a0 and a1 (radians, counter-clockwise from +x).
inline float Arc(vec2 p, vec2 c, float r, float halfWidth, float a0, float a1) {
  vec2 d = p - c;
  // atan2 gives -pi..pi, so the angle is moved by whole turns until it lies within one turn after
  // a0. With a0 = 3 and a1 = 4, a point at -3 becomes about 3.28 and falls on the arc.
  float a = std::atan2(d.y, d.x);
  while (a < a0) a += 2 * kPi;
  while (a > a0 + 2 * kPi) a -= 2 * kPi;
  if (a <= a1) return std::abs(glm::length(d) - r) - halfWidth;
  // Past either end the nearer end point counts, which rounds the caps.
  vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0)), e1 = c + r * vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}
// Alternates outer and inner vertices, starting with an outer one straight up; five points make
// ten vertices 36 degrees apart. The vertex list is rebuilt on each call, so once per pixel when
// used in Paint.
inline float Star(vec2 p, vec2 c, float outer, float inner, int points = 5) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = kPi * 0.5f + kPi * i / points;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(p, v);
}
inline float Cog(vec2 p, vec2 c, float r, int teeth) {
  float d = Circle(p, c, r);
  vec2 q = p - c;
  for (int i = 0; i < teeth; ++i) {
    float a = 2 * kPi * i / teeth;
    vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
    // Turns the point into the tooth's own axes, x across the tooth and y outwards. The box sits
    // on the rim with a half-height of 0.3 r, so teeth reach 1.3 r from the centre.
    vec2 local(glm::dot(q, side), glm::dot(q, dir));
    d = std::min(d, RoundBox(local, {0, r}, {r * 0.2f, r * 0.3f}, r * 0.06f));
  }
  // max with the negated circle cuts the hole, just as min above joined the teeth to the disc.
  return std::max(d, -Circle(p, c, r * 0.42f));
}

// --- Value noise that tiles with the picture ---------------------------------------------

inline float Hash(int x, int y, int seed) {
  // Unsigned arithmetic, so overflow wraps and negative inputs are well defined.
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  // The low 24 bits fit a float exactly; dividing by their largest value gives 0..1 with both ends
  // included.
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.f;
}
inline float Noise(float x, float y, int periodX, int periodY, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) {
    // The second modulo handles negative cells: with period 4, cell -1 becomes 3. Wrapping here is
    // what makes the noise tile, and the periods must not be zero.
    return Hash(((i % periodX) + periodX) % periodX, ((j % periodY) + periodY) % periodY, seed);
  };
  // Smoothed weights have zero slope at the cell borders, which hides the grid that plain linear
  // blending would show.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
// Fractal noise of uv (0..1, tiling), about 0..1.
inline float Fbm(vec2 uv, int basePeriod, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int period = basePeriod;
  for (int o = 0; o < 4; ++o) {
    // The scale equals the period, so uv 1 lands on the same lattice cells as uv 0. A basePeriod
    // of 4 gives octaves of 4, 8, 16 and 32 cells.
    sum += amp * Noise(uv.x * period, uv.y * period, period, period, seed + o);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
  // The four weights add up to 0.9375, so dividing by their sum restores the full range.
  return sum / norm;
}

// --- Pictures ----------------------------------------------------------------------------

class Canvas {
 public:
  Canvas(int w, int h, vec4 fill = vec4(0.f)) : w_(w), h_(h), px_(static_cast<size_t>(w * h), fill) {}

  // Sets every pixel from its centre's uv.
  void Shade(const std::function<vec4(vec2)>& f) {
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) px_[Index(x, y)] = f(Uv(x, y));
    }
  }
  // Lays a shape (a signed distance, negative inside) of colour `col` over the picture,
  // anti-aliased over one pixel; `soft` widens the edge (glows, shadows).
  void Paint(const std::function<float(vec2)>& sdf, const std::function<vec4(vec2)>& col,
             float soft = 0.f) {
    float px = 1.f / static_cast<float>(std::max(w_, h_));
    float edge = px + soft;
    for (int y = 0; y < h_; ++y) {
      for (int x = 0; x < w_; ++x) {
        vec2 uv = Uv(x, y);
        float d = sdf(uv);
        // Coverage is one half on the outline itself. On a 64-pixel canvas with no softness it
        // falls from 1 to 0 between half a pixel inside and half a pixel outside; `soft` widens
        // that band in both directions.
        float cover = std::clamp(0.5f - d / edge, 0.f, 1.f);
        if (cover <= 0.f) continue;
        vec4 s = col(uv);
        s.a *= cover;
        Over(px_[Index(x, y)], s);
      }
    }
  }
  void Paint(const std::function<float(vec2)>& sdf, vec4 col, float soft = 0.f) {
    Paint(sdf, [col](vec2) { return col; }, soft);
  }

  ImageData Finish(bool repeat, vec4 border = vec4(0.f)) const {
    ImageData img;
    img.width = w_;
    img.height = h_;
    img.repeat = repeat;
    img.border = border;
    img.rgba.resize(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
      for (int c = 0; c < 4; ++c) {
        // Values beyond 0..1 are clamped here and not earlier; adding 0.5 rounds to nearest, so
        // 0.5 becomes 128.
        img.rgba[i * 4 + static_cast<size_t>(c)] =
            static_cast<uint8_t>(std::clamp(px_[i][c], 0.f, 1.f) * 255.f + 0.5f);
      }
    }
    return img;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y * w_ + x); }
  vec2 Uv(int x, int y) const { return {(x + 0.5f) / w_, (y + 0.5f) / h_}; }
  // Source-over with colours not premultiplied by alpha, hence the division by the resulting
  // alpha. White at alpha 0.5 over an empty pixel stays pure white at alpha 0.5 instead of
  // darkening towards the empty pixel's black.
  static void Over(vec4& d, vec4 s) {
    float a = s.a + d.a * (1 - s.a);
    if (a <= 1e-6f) {
      d = vec4(0.f);
      return;
    }
    vec3 rgb = (vec3(s) * s.a + vec3(d) * d.a * (1 - s.a)) / a;
    d = vec4(rgb, a);
  }
  using vec3 = glm::vec3;
  int w_, h_;
  std::vector<vec4> px_;
};

inline vec4 Rgb(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }
inline vec4 Grey(float v, float a = 1.f) { return {v, v, v, a}; }
inline vec4 Mul(vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }


inline ImageData Solid(vec4 c) {
  Canvas cv(4, 4, c);
  return cv.Finish(true);
}

inline ImageData Surface(int w, int h, const std::function<vec4(vec2)>& f) {
  Canvas cv(w, h);
  cv.Shade(f);
  return cv.Finish(true);
}

}  // namespace bl::picture
