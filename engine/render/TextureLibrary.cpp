#include "engine/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <atomic>
#include <future>
#include <thread>
#include <map>
#include <memory>
#include <mutex>

namespace bl {
namespace {
using glm::vec2;
using glm::vec4;
constexpr float kPi = 3.14159265358979f;

// --- Signed distances in picture units (0..1 across, y up) -------------------------------

float Circle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
float RoundBox(vec2 p, vec2 c, vec2 half, float r) {
  vec2 q = glm::abs(p - c) - half + r;
  return glm::length(glm::max(q, vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
}
float Segment(vec2 p, vec2 a, vec2 b, float halfWidth) {
  vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.f, 1.f);
  return glm::length(pa - ba * h) - halfWidth;
}
float Polygon(vec2 p, const std::vector<vec2>& v) {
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
float Arc(vec2 p, vec2 c, float r, float halfWidth, float a0, float a1) {
  vec2 d = p - c;
  float a = std::atan2(d.y, d.x);
  while (a < a0) a += 2 * kPi;
  while (a > a0 + 2 * kPi) a -= 2 * kPi;
  if (a <= a1) return std::abs(glm::length(d) - r) - halfWidth;
  vec2 e0 = c + r * vec2(std::cos(a0), std::sin(a0)), e1 = c + r * vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - halfWidth;
}
float Star(vec2 p, vec2 c, float outer, float inner, int points = 5) {
  std::vector<vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = kPi * 0.5f + kPi * i / points;
    float r = (i % 2 == 0) ? outer : inner;
    v.push_back(c + r * vec2(std::cos(a), std::sin(a)));
  }
  return Polygon(p, v);
}
float Cog(vec2 p, vec2 c, float r, int teeth) {
  float d = Circle(p, c, r);
  vec2 q = p - c;
  for (int i = 0; i < teeth; ++i) {
    float a = 2 * kPi * i / teeth;
    vec2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
    vec2 local(glm::dot(q, side), glm::dot(q, dir));
    d = std::min(d, RoundBox(local, {0, r}, {r * 0.2f, r * 0.3f}, r * 0.06f));
  }
  return std::max(d, -Circle(p, c, r * 0.42f));
}

// --- Value noise that tiles with the picture ---------------------------------------------

float Hash(int x, int y, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(seed) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffffff) / 16777215.f;
}
float Noise(float x, float y, int periodX, int periodY, int seed) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = x - x0, fy = y - y0;
  auto at = [&](int i, int j) {
    return Hash(((i % periodX) + periodX) % periodX, ((j % periodY) + periodY) % periodY, seed);
  };
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  float a = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  float b = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return a + (b - a) * sy;
}
// Fractal noise of uv (0..1, tiling), about 0..1.
float Fbm(vec2 uv, int basePeriod, int seed) {
  float sum = 0, amp = 0.5f, norm = 0;
  int period = basePeriod;
  for (int o = 0; o < 4; ++o) {
    sum += amp * Noise(uv.x * period, uv.y * period, period, period, seed + o);
    norm += amp;
    amp *= 0.5f;
    period *= 2;
  }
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
        img.rgba[i * 4 + static_cast<size_t>(c)] =
            static_cast<uint8_t>(std::clamp(px_[i][c], 0.f, 1.f) * 255.f + 0.5f);
      }
    }
    return img;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y * w_ + x); }
  vec2 Uv(int x, int y) const { return {(x + 0.5f) / w_, (y + 0.5f) / h_}; }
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

vec4 Rgb(float r, float g, float b, float a = 1.f) { return {r, g, b, a}; }
vec4 Grey(float v, float a = 1.f) { return {v, v, v, a}; }
vec4 Mul(vec4 c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

using Make = std::function<ImageData()>;

ImageData Solid(vec4 c) {
  Canvas cv(4, 4, c);
  return cv.Finish(true);
}

ImageData Surface(int w, int h, const std::function<vec4(vec2)>& f) {
  Canvas cv(w, h);
  cv.Shade(f);
  return cv.Finish(true);
}

vec4 AsphaltAt(vec2 uv) {
  float n = Fbm(uv, 8, 11);
  float speck = Hash(static_cast<int>(uv.x * 256), static_cast<int>(uv.y * 256), 5);
  float v = 0.31f + (n - 0.5f) * 0.07f + (speck > 0.93f ? 0.06f : 0.f) - (speck < 0.05f ? 0.04f : 0.f);
  return Grey(v);
}

// A rounded button: a darker lip under a face that brightens towards the top.
ImageData Button(vec4 tint) {
  Canvas cv(64, 64);
  float r = 22.f / 64.f;
  cv.Paint([&](vec2 p) { return RoundBox(p, {0.5f, 0.48f}, {0.47f, 0.46f}, r); }, Mul(tint, 0.62f));
  cv.Paint([&](vec2 p) { return RoundBox(p, {0.5f, 0.53f}, {0.47f, 0.44f}, r); },
           [&](vec2 p) { return Mul(tint, 0.84f + 0.16f * p.y); });
  return cv.Finish(false, vec4(26.f));
}

ImageData Icon(const std::function<void(Canvas&)>& draw, int size = 128) {
  Canvas cv(size, size);
  draw(cv);
  return cv.Finish(false);
}

std::vector<vec2> Rotated(std::vector<vec2> v, float deg) {
  float a = glm::radians(deg), c = std::cos(a), s = std::sin(a);
  for (auto& p : v) {
    vec2 q = p - vec2(0.5f);
    p = vec2(0.5f) + vec2(q.x * c - q.y * s, q.x * s + q.y * c);
  }
  return v;
}

std::vector<vec2> ArrowRight() {
  return {{0.12f, 0.38f}, {0.55f, 0.38f}, {0.55f, 0.2f}, {0.9f, 0.5f},
          {0.55f, 0.8f},  {0.55f, 0.62f}, {0.12f, 0.62f}};
}

std::vector<vec2> Speaker() {
  return {{0.12f, 0.38f}, {0.3f, 0.38f}, {0.52f, 0.18f}, {0.52f, 0.82f}, {0.3f, 0.62f}, {0.12f, 0.62f}};
}

void StarIcon(Canvas& cv, vec4 fill, vec4 rim) {
  cv.Paint([](vec2 p) { return Star(p, {0.5f, 0.47f}, 0.47f, 0.2f) - 0.015f; }, rim);
  cv.Paint([](vec2 p) { return Star(p, {0.5f, 0.47f}, 0.47f, 0.2f) + 0.035f; },
           [fill](vec2 p) { return Mul(fill, 0.88f + 0.2f * p.y); });
}

const std::map<std::string, Make, std::less<>>& Recipes() {
  const vec4 white = Grey(1.f);
  const vec4 gold = Rgb(1.f, 0.78f, 0.12f), goldDark = Rgb(0.82f, 0.46f, 0.05f);
  static const std::map<std::string, Make, std::less<>> recipes = {
      // Surfaces
      {"white", [] { return Solid(Grey(1.f)); }},
      {"black", [] { return Solid(Grey(0.f)); }},
      {"grey", [] { return Solid(Grey(0.5f)); }},
      {"checker",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           int c = (static_cast<int>(uv.x * 8) + static_cast<int>(uv.y * 8)) % 2;
           return Grey(c ? 0.95f : 0.6f);
         });
       }},
      {"asphalt", [] { return Surface(256, 256, AsphaltAt); }},
      {"road",
       [] {
         return Surface(256, 256, [](vec2 uv) {
           vec4 c = AsphaltAt(uv);
           bool edge = (uv.x > 0.035f && uv.x < 0.055f) || (uv.x > 0.945f && uv.x < 0.965f);
           bool dash = uv.x > 0.492f && uv.x < 0.508f && uv.y > 0.15f && uv.y < 0.45f;
           if (edge || dash) c = Grey(0.9f + 0.05f * Fbm(uv, 16, 3));
           return c;
         });
       }},
      {"lane_markings",
       [] {
         return Surface(32, 128, [](vec2 uv) {
           bool on = uv.x > 0.3f && uv.x < 0.7f && uv.y < 0.5f;
           return on ? Grey(0.93f) : Grey(0.93f, 0.f);
         });
       }},
      {"grass",
       [] {
         return Surface(256, 256, [](vec2 uv) {
           float n = Fbm(uv, 6, 21), m = Hash(static_cast<int>(uv.x * 256), static_cast<int>(uv.y * 256), 9);
           float k = 0.86f + (n - 0.5f) * 0.3f + (m - 0.5f) * 0.1f;
           return Rgb(0.34f * k, 0.58f * k, 0.24f * k);
         });
       }},
      {"dirt",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           float k = 0.85f + (Fbm(uv, 8, 31) - 0.5f) * 0.35f;
           return Rgb(0.52f * k, 0.41f * k, 0.29f * k);
         });
       }},
      {"concrete",
       [] {
         return Surface(128, 128, [](vec2 uv) { return Grey(0.72f + (Fbm(uv, 16, 41) - 0.5f) * 0.08f); });
       }},
      {"pavement",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           vec2 f = glm::fract(uv * 4.f);
           bool grout = f.x < 0.04f || f.y < 0.04f;
           return Grey(grout ? 0.55f : 0.74f + (Fbm(uv, 8, 51) - 0.5f) * 0.06f);
         });
       }},
      {"kerb",
       [] {
         return Surface(32, 128, [](vec2 uv) {
           float n = (Fbm(uv, 4, 61) - 0.5f) * 0.05f;
           return uv.y < 0.5f ? Rgb(0.80f + n, 0.13f + n, 0.11f + n) : Grey(0.92f + n);
         });
       }},
      {"brick",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           float row = std::floor(uv.y * 8);
           float x = uv.x * 4 + (static_cast<int>(row) % 2) * 0.5f;
           vec2 f(glm::fract(x), glm::fract(uv.y * 8));
           bool mortar = f.x < 0.05f || f.y < 0.1f;
           float k = 0.9f + Hash(static_cast<int>(std::floor(x)), static_cast<int>(row), 71) * 0.2f;
           return mortar ? Grey(0.78f) : Rgb(0.66f * k, 0.3f * k, 0.22f * k);
         });
       }},
      {"building",
       [] {
         return Surface(128, 128, [](vec2 uv) {
           vec2 f = glm::fract(uv * vec2(4.f, 4.f));
           bool window = f.x > 0.2f && f.x < 0.8f && f.y > 0.25f && f.y < 0.8f;
           if (window) return Rgb(0.32f, 0.43f, 0.56f) + vec4(0.18f * (f.y - 0.25f), 0.18f * (f.y - 0.25f), 0.2f * (f.y - 0.25f), 0.f);
           return Rgb(0.86f, 0.81f, 0.71f) * (0.97f + 0.03f * Fbm(uv, 8, 81));
         });
       }},
      {"wood",
       [] {
         return Surface(64, 128, [](vec2 uv) {
           float g = std::sin((uv.x * 12 + Fbm(uv, 4, 91) * 3) * kPi) * 0.5f + 0.5f;
           float k = 0.82f + 0.18f * g;
           return Rgb(0.62f * k, 0.43f * k, 0.26f * k);
         });
       }},
      {"metal",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           return Grey(0.64f + (Noise(uv.x * 64, uv.y * 4, 64, 4, 101) - 0.5f) * 0.1f);
         });
       }},
      {"hazard",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           return glm::fract((uv.x + uv.y) * 2.f) < 0.5f ? Rgb(0.98f, 0.8f, 0.1f) : Grey(0.12f);
         });
       }},
      {"barrier",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           return glm::fract((uv.x + uv.y) * 2.f) < 0.5f ? Rgb(0.85f, 0.12f, 0.1f) : Grey(0.95f);
         });
       }},
      {"chevrons",
       [] {
         Canvas cv(64, 64);
         cv.Paint([](vec2 p) {
           return std::min(Segment(p, {0.15f, 0.3f}, {0.5f, 0.7f}, 0.09f),
                           Segment(p, {0.85f, 0.3f}, {0.5f, 0.7f}, 0.09f));
         }, Grey(1.f));
         return cv.Finish(true);
       }},
      // Particles
      {"soft_dot",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           float d = glm::length(uv - vec2(0.5f)) * 2.f;
           float a = std::clamp(1.f - d, 0.f, 1.f);
           return Grey(1.f, a * a * (3 - 2 * a));
         });
       }},
      {"smoke",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           float d = glm::length(uv - vec2(0.5f)) * 2.f;
           float a = std::clamp(1.f - d, 0.f, 1.f) * (0.6f + 0.4f * Fbm(uv, 4, 111));
           return Grey(1.f, a * a * (3 - 2 * a));
         });
       }},
      {"spark",
       [] {
         return Surface(64, 64, [](vec2 uv) {
           vec2 q = glm::abs(uv - vec2(0.5f)) * 2.f;
           float core = std::clamp(1.f - glm::length(q) * 2.5f, 0.f, 1.f);
           float rays = std::clamp(1.f - std::min(q.x, q.y) * 12.f, 0.f, 1.f) * std::clamp(1.f - std::max(q.x, q.y), 0.f, 1.f);
           return Grey(1.f, std::min(1.f, core + rays));
         });
       }},
      // Sprites
      {"panel",
       [] {
         Canvas cv(64, 64);
         float r = 18.f / 64.f;
         cv.Paint([&](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.48f, 0.48f}, r); }, Grey(0.8f));
         cv.Paint([&](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.45f, 0.45f}, r - 0.03f); }, Grey(1.f));
         return cv.Finish(false, vec4(20.f));
       }},
      {"panel_outline",
       [] {
         Canvas cv(64, 64);
         cv.Paint([&](vec2 p) { return std::abs(RoundBox(p, {0.5f, 0.5f}, {0.45f, 0.45f}, 0.25f)) - 0.03f; },
                  Grey(1.f));
         return cv.Finish(false, vec4(20.f));
       }},
      {"highlight",
       [] {
         Canvas cv(64, 64);
         cv.Paint([&](vec2 p) { return std::abs(RoundBox(p, {0.5f, 0.5f}, {0.4f, 0.4f}, 0.25f)) - 0.02f; },
                  Grey(1.f, 0.6f), 0.08f);
         cv.Paint([&](vec2 p) { return std::abs(RoundBox(p, {0.5f, 0.5f}, {0.4f, 0.4f}, 0.25f)) - 0.025f; },
                  Grey(1.f));
         return cv.Finish(false, vec4(24.f));
       }},
      {"shadow",
       [] {
         Canvas cv(64, 64);
         cv.Paint([&](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.3f, 0.3f}, 0.2f); }, Grey(0.f, 0.5f), 0.3f);
         return cv.Finish(false, vec4(28.f));
       }},
      {"button", [white] { return Button(white); }},
      {"btn_green", [] { return Button(Rgb(0.30f, 0.78f, 0.30f)); }},
      {"btn_red", [] { return Button(Rgb(0.90f, 0.26f, 0.22f)); }},
      {"btn_blue", [] { return Button(Rgb(0.22f, 0.55f, 0.92f)); }},
      {"btn_yellow", [] { return Button(Rgb(1.0f, 0.80f, 0.16f)); }},
      {"btn_orange", [] { return Button(Rgb(1.0f, 0.58f, 0.14f)); }},
      {"btn_grey", [] { return Button(Grey(0.62f)); }},
      {"bar",
       [] {
         Canvas cv(32, 32);
         cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.3f); }, Grey(1.f));
         return cv.Finish(false, vec4(10.f));
       }},
      {"rounded",
       [] {
         Canvas cv(32, 32);
         cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.47f, 0.47f}, 0.3f); }, Grey(1.f));
         return cv.Finish(false, vec4(10.f));
       }},
      {"gradient",
       [] {
         return [] {
           Canvas cv(4, 64);
           cv.Shade([](vec2 uv) { return Grey(1.f, uv.y); });
           return cv.Finish(false);
         }();
       }},
      {"circle", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.48f); }, Grey(1.f)); }); }},
      {"ring",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return std::abs(Circle(p, {0.5f, 0.5f}, 0.42f)) - 0.05f; }, Grey(1.f));
         });
       }},
      {"round_button",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.47f}, 0.46f); }, Grey(0.62f));
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.52f}, 0.45f); },
                    [](vec2 p) { return Grey(0.84f + 0.16f * p.y); });
         });
       }},
      {"star", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Star(p, {0.5f, 0.47f}, 0.47f, 0.2f); }, Grey(1.f)); }); }},
      {"star_full", [gold, goldDark] { return Icon([&](Canvas& cv) { StarIcon(cv, gold, goldDark); }); }},
      {"star_empty", [] { return Icon([](Canvas& cv) { StarIcon(cv, Rgb(0.42f, 0.44f, 0.5f), Rgb(0.25f, 0.26f, 0.3f)); }); }},
      {"lock",
       [gold, goldDark] {
         return Icon([&](Canvas& cv) {
           cv.Paint([](vec2 p) { return Arc(p, {0.5f, 0.55f}, 0.2f, 0.055f, 0.f, kPi); }, Grey(0.72f));
           cv.Paint([](vec2 p) { return Segment(p, {0.3f, 0.55f}, {0.3f, 0.4f}, 0.055f); }, Grey(0.72f));
           cv.Paint([](vec2 p) { return Segment(p, {0.7f, 0.55f}, {0.7f, 0.4f}, 0.055f); }, Grey(0.72f));
           cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.3f}, {0.32f, 0.24f}, 0.07f); }, goldDark);
           cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.31f}, {0.29f, 0.21f}, 0.05f); }, gold);
           cv.Paint([](vec2 p) {
             return std::min(Circle(p, {0.5f, 0.35f}, 0.06f), Segment(p, {0.5f, 0.33f}, {0.5f, 0.2f}, 0.025f));
           }, Rgb(0.35f, 0.22f, 0.05f));
         });
       }},
      {"coin",
       [gold, goldDark] {
         return Icon([&](Canvas& cv) {
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.5f}, 0.47f); }, goldDark);
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.52f}, 0.42f); }, gold);
           cv.Paint([](vec2 p) { return std::abs(Circle(p, {0.5f, 0.52f}, 0.33f)) - 0.02f; }, Rgb(1.f, 0.9f, 0.45f));
           cv.Paint([](vec2 p) { return Star(p, {0.5f, 0.51f}, 0.22f, 0.1f); }, Rgb(1.f, 0.92f, 0.55f));
         });
       }},
      {"arrow_right", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Polygon(p, ArrowRight()) - 0.01f; }, Grey(1.f)); }); }},
      {"arrow_up", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Polygon(p, Rotated(ArrowRight(), 90)) - 0.01f; }, Grey(1.f)); }); }},
      {"arrow_left", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Polygon(p, Rotated(ArrowRight(), 180)) - 0.01f; }, Grey(1.f)); }); }},
      {"arrow_down", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Polygon(p, Rotated(ArrowRight(), 270)) - 0.01f; }, Grey(1.f)); }); }},
      {"steering_wheel",
       [] {
         return Icon([](Canvas& cv) {
           vec2 c(0.5f, 0.5f);
           vec4 dark = Grey(0.16f), mid = Grey(0.3f);
           cv.Paint([&](vec2 p) { return std::abs(Circle(p, c, 0.41f)) - 0.07f; }, dark);
           cv.Paint([&](vec2 p) { return Arc(p, c, 0.43f, 0.02f, 0.35f, kPi - 0.35f); }, Grey(0.45f));
           cv.Paint([&](vec2 p) {
             return std::min({Segment(p, c, {0.12f, 0.52f}, 0.05f), Segment(p, c, {0.88f, 0.52f}, 0.05f),
                              Segment(p, c, {0.5f, 0.1f}, 0.055f)});
           }, mid);
           cv.Paint([&](vec2 p) { return Circle(p, c, 0.14f); }, dark);
           cv.Paint([&](vec2 p) { return std::abs(Circle(p, c, 0.08f)) - 0.015f; }, Grey(0.6f));
         });
       }},
      {"pedal_gas",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.2f, 0.46f}, 0.08f); }, Grey(0.2f));
           for (int i = 0; i < 6; ++i) {
             float y = 0.17f + i * 0.13f;
             cv.Paint([y](vec2 p) { return RoundBox(p, {0.5f, y}, {0.15f, 0.025f}, 0.02f); }, Grey(0.5f));
           }
         });
       }},
      {"pedal_brake",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.5f}, {0.4f, 0.3f}, 0.08f); }, Grey(0.2f));
           for (int i = 0; i < 4; ++i) {
             float y = 0.32f + i * 0.12f;
             cv.Paint([y](vec2 p) { return RoundBox(p, {0.5f, y}, {0.33f, 0.025f}, 0.02f); }, Grey(0.5f));
           }
         });
       }},
      {"gear", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Cog(p, {0.5f, 0.5f}, 0.33f, 8); }, Grey(1.f)); }); }},
      {"settings", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Cog(p, {0.5f, 0.5f}, 0.33f, 8); }, Grey(1.f)); }); }},
      {"gear_stick",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) { return RoundBox(p, {0.5f, 0.45f}, {0.12f, 0.36f}, 0.1f); }, Grey(0.25f));
           cv.Paint([](vec2 p) { return Segment(p, {0.5f, 0.2f}, {0.5f, 0.62f}, 0.035f); }, Grey(0.7f));
           cv.Paint([](vec2 p) { return Circle(p, {0.5f, 0.72f}, 0.14f); }, Grey(0.12f));
           cv.Paint([](vec2 p) { return Circle(p, {0.46f, 0.76f}, 0.05f); }, Grey(0.4f));
         });
       }},
      {"pause",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min(RoundBox(p, {0.36f, 0.5f}, {0.09f, 0.3f}, 0.04f),
                             RoundBox(p, {0.64f, 0.5f}, {0.09f, 0.3f}, 0.04f));
           }, Grey(1.f));
         });
       }},
      {"play", [] { return Icon([](Canvas& cv) { cv.Paint([](vec2 p) { return Polygon(p, {{0.3f, 0.2f}, {0.82f, 0.5f}, {0.3f, 0.8f}}) - 0.03f; }, Grey(1.f)); }); }},
      {"next",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min(Polygon(p, {{0.22f, 0.22f}, {0.66f, 0.5f}, {0.22f, 0.78f}}) - 0.02f,
                             RoundBox(p, {0.74f, 0.5f}, {0.05f, 0.28f}, 0.02f));
           }, Grey(1.f));
         });
       }},
      {"home",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             float house = std::min(Polygon(p, {{0.12f, 0.52f}, {0.5f, 0.86f}, {0.88f, 0.52f}}),
                                    RoundBox(p, {0.5f, 0.33f}, {0.26f, 0.2f}, 0.02f));
             return std::max(house, -RoundBox(p, {0.5f, 0.24f}, {0.07f, 0.12f}, 0.02f));
           }, Grey(1.f));
         });
       }},
      {"restart",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min(Arc(p, {0.5f, 0.5f}, 0.3f, 0.065f, 0.6f, 2 * kPi - 0.25f),
                             Polygon(p, {{0.62f, 0.66f}, {0.9f, 0.74f}, {0.8f, 0.44f}}));
           }, Grey(1.f));
         });
       }},
      {"close",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min(Segment(p, {0.25f, 0.25f}, {0.75f, 0.75f}, 0.07f),
                             Segment(p, {0.25f, 0.75f}, {0.75f, 0.25f}, 0.07f));
           }, Grey(1.f));
         });
       }},
      {"check",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min(Segment(p, {0.2f, 0.5f}, {0.42f, 0.28f}, 0.07f),
                             Segment(p, {0.42f, 0.28f}, {0.82f, 0.72f}, 0.07f));
           }, Grey(1.f));
         });
       }},
      {"sound_on",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min({Polygon(p, Speaker()), Arc(p, {0.5f, 0.5f}, 0.16f, 0.035f, -0.9f, 0.9f),
                              Arc(p, {0.5f, 0.5f}, 0.3f, 0.035f, -0.9f, 0.9f)});
           }, Grey(1.f));
         });
       }},
      {"sound_off",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min({Polygon(p, Speaker()), Segment(p, {0.62f, 0.38f}, {0.86f, 0.62f}, 0.045f),
                              Segment(p, {0.62f, 0.62f}, {0.86f, 0.38f}, 0.045f)});
           }, Grey(1.f));
         });
       }},
      {"camera",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             float body = std::min(RoundBox(p, {0.5f, 0.45f}, {0.38f, 0.25f}, 0.06f),
                                   RoundBox(p, {0.5f, 0.72f}, {0.13f, 0.06f}, 0.03f));
             return std::max(body, -(std::abs(Circle(p, {0.5f, 0.45f}, 0.13f)) - 0.035f));
           }, Grey(1.f));
         });
       }},
      {"menu",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min({RoundBox(p, {0.5f, 0.3f}, {0.32f, 0.05f}, 0.04f),
                              RoundBox(p, {0.5f, 0.5f}, {0.32f, 0.05f}, 0.04f),
                              RoundBox(p, {0.5f, 0.7f}, {0.32f, 0.05f}, 0.04f)});
           }, Grey(1.f));
         });
       }},
      {"info",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             float glyph = std::min(Circle(p, {0.5f, 0.72f}, 0.06f), RoundBox(p, {0.5f, 0.4f}, {0.05f, 0.18f}, 0.02f));
             return std::max(Circle(p, {0.5f, 0.5f}, 0.46f), -glyph);
           }, Grey(1.f));
         });
       }},
      {"shine",
       [] {
         return Icon([](Canvas& cv) {
           cv.Shade([](vec2 uv) {
             vec2 d = uv - vec2(0.5f);
             float r = glm::length(d) * 2.f, a = std::atan2(d.y, d.x);
             float rays = std::pow(std::abs(std::cos(a * 6.f)), 6.f);
             float fall = std::clamp(1.f - r, 0.f, 1.f);
             return Grey(1.f, std::clamp(fall * (0.35f + 0.65f * rays) + fall * fall * 0.4f, 0.f, 1.f));
           });
         });
       }},
      {"car_icon",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             float body = std::min(RoundBox(p, {0.5f, 0.42f}, {0.42f, 0.1f}, 0.05f),
                                   Polygon(p, {{0.26f, 0.5f}, {0.36f, 0.66f}, {0.66f, 0.66f}, {0.78f, 0.5f}}));
             float wheels = std::min(Circle(p, {0.28f, 0.3f}, 0.1f), Circle(p, {0.72f, 0.3f}, 0.1f));
             return std::max(body, -(wheels - 0.03f));
           }, Grey(1.f));
           cv.Paint([](vec2 p) { return std::min(Circle(p, {0.28f, 0.3f}, 0.08f), Circle(p, {0.72f, 0.3f}, 0.08f)); },
                    Grey(1.f));
         });
       }},
      {"hand",
       [] {
         return Icon([](Canvas& cv) {
           auto hand = [](vec2 p) {
             return std::min({RoundBox(p, {0.52f, 0.32f}, {0.2f, 0.18f}, 0.08f),
                              RoundBox(p, {0.42f, 0.6f}, {0.065f, 0.24f}, 0.06f),
                              RoundBox(p, {0.3f, 0.38f}, {0.06f, 0.12f}, 0.05f)});
           };
           cv.Paint([&](vec2 p) { return hand(p) - 0.03f; }, Grey(0.2f));
           cv.Paint(hand, Grey(1.f));
         });
       }},
      {"horn",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             return std::min(Polygon(p, {{0.15f, 0.42f}, {0.4f, 0.42f}, {0.8f, 0.2f}, {0.8f, 0.8f}, {0.4f, 0.58f}, {0.15f, 0.58f}}),
                             RoundBox(p, {0.28f, 0.32f}, {0.05f, 0.1f}, 0.03f));
           }, Grey(1.f));
         });
       }},
      {"handbrake",
       [] {
         return Icon([](Canvas& cv) {
           cv.Paint([](vec2 p) {
             float ring = std::abs(Circle(p, {0.5f, 0.5f}, 0.4f)) - 0.045f;
             float letter = std::min(Segment(p, {0.42f, 0.28f}, {0.42f, 0.72f}, 0.045f),
                                     Arc(p, {0.5f, 0.6f}, 0.12f, 0.045f, -kPi * 0.5f, kPi * 0.5f));
             letter = std::min({letter, Segment(p, {0.42f, 0.72f}, {0.5f, 0.72f}, 0.045f),
                                Segment(p, {0.42f, 0.48f}, {0.5f, 0.48f}, 0.045f)});
             return std::min(ring, letter);
           }, Grey(1.f));
         });
       }},
  };
  return recipes;
}

// Guarded: the app warms pictures up on a worker while the window opens.
struct Cache {
  std::recursive_mutex mutex;
  std::map<std::string, std::unique_ptr<ImageData>, std::less<>> made;
  uint64_t versions = 1;
};
Cache& TheCache() {
  static Cache c;
  return c;
}
}  // namespace

glm::vec4 ImageData::Pixel(int x, int y) const {
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  size_t i = static_cast<size_t>(y * width + x) * 4;
  return {rgba[i] / 255.f, rgba[i + 1] / 255.f, rgba[i + 2] / 255.f, rgba[i + 3] / 255.f};
}

const ImageData* TextureLibrary::Get(std::string_view name) {
  Cache& c = TheCache();
  std::lock_guard<std::recursive_mutex> lock(c.mutex);
  auto it = c.made.find(name);
  if (it != c.made.end()) return it->second.get();
  auto& recipes = Recipes();
  auto r = recipes.find(name);
  if (r == recipes.end()) return nullptr;
  auto img = std::make_unique<ImageData>(r->second());
  img->version = ++c.versions;
  return c.made.emplace(std::string(name), std::move(img)).first->second.get();
}

void TextureLibrary::Define(std::string name, ImageData image) {
  Cache& c = TheCache();
  std::lock_guard<std::recursive_mutex> lock(c.mutex);
  image.version = ++c.versions;
  auto it = c.made.find(name);
  if (it != c.made.end()) {
    *it->second = std::move(image);  // keeps pointers handed out valid
  } else {
    c.made.emplace(std::move(name), std::make_unique<ImageData>(std::move(image)));
  }
}

void TextureLibrary::Prefetch(const std::vector<std::string>& names) {
  Cache& c = TheCache();
  auto& recipes = Recipes();
  std::vector<std::pair<std::string, const Make*>> todo;
  std::unique_lock<std::recursive_mutex> lock(c.mutex);
  for (const auto& n : names) {
    if (c.made.count(n)) continue;
    auto r = recipes.find(n);
    if (r == recipes.end()) continue;
    bool dup = false;
    for (auto& [m, _] : todo) dup = dup || m == n;
    if (!dup) todo.emplace_back(n, &r->second);
  }
  lock.unlock();
  if (todo.size() < 2) {
    for (auto& [n, _] : todo) Get(n);
    return;
  }
  // Recipes are pure functions of their name: safe to run side by side.
  size_t workers = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
  std::vector<ImageData> made(todo.size());
  std::vector<std::future<void>> jobs;
  std::atomic<size_t> next{0};
  for (size_t w = 0; w < std::min(workers, todo.size()); ++w) {
    jobs.push_back(std::async(std::launch::async, [&] {
      for (size_t i = next++; i < todo.size(); i = next++) made[i] = (*todo[i].second)();
    }));
  }
  for (auto& j : jobs) j.get();
  lock.lock();
  for (size_t i = 0; i < todo.size(); ++i) {
    if (c.made.count(todo[i].first)) continue;  // made meanwhile by another caller
    auto img = std::make_unique<ImageData>(std::move(made[i]));
    img->version = ++c.versions;
    c.made.emplace(todo[i].first, std::move(img));
  }
}

uint64_t TextureLibrary::VersionOf(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(TheCache().mutex);
  auto& made = TheCache().made;
  auto it = made.find(name);
  return it == made.end() ? 0 : it->second->version;
}

bool TextureLibrary::Has(std::string_view name) {
  std::lock_guard<std::recursive_mutex> lock(TheCache().mutex);
  return TheCache().made.count(name) || Recipes().count(name);
}

std::vector<std::string> TextureLibrary::Names() {
  std::lock_guard<std::recursive_mutex> lock(TheCache().mutex);
  std::vector<std::string> out;
  for (auto& [n, _] : Recipes()) out.push_back(n);
  for (auto& [n, _] : TheCache().made) {
    if (!Recipes().count(n)) out.push_back(n);
  }
  return out;
}

}  // namespace bl
