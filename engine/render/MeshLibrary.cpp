#include "engine/render/MeshLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

namespace bl {
namespace {
constexpr float kPi = 3.14159265358979f;

// Fixed colours: alpha 0 tells the renderer to leave them alone (tyres stay black on a red
// car); white with alpha 255 is paint, which takes the material colour.
constexpr uint32_t Rgb(float r, float g, float b) {
  auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  return c(r) | (c(g) << 8) | (c(b) << 16);
}
constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kTyre = Rgb(0.13f, 0.13f, 0.14f);
constexpr uint32_t kHub = Rgb(0.72f, 0.73f, 0.75f);
constexpr uint32_t kGlass = Rgb(0.20f, 0.26f, 0.33f);
constexpr uint32_t kTrim = Rgb(0.22f, 0.22f, 0.24f);
constexpr uint32_t kHeadlight = Rgb(1.f, 0.97f, 0.80f);
constexpr uint32_t kTaillight = Rgb(0.85f, 0.08f, 0.06f);
constexpr uint32_t kSkin = Rgb(0.93f, 0.76f, 0.62f);
constexpr uint32_t kHair = Rgb(0.25f, 0.17f, 0.10f);
constexpr uint32_t kJeans = Rgb(0.22f, 0.28f, 0.46f);
constexpr uint32_t kShoes = Rgb(0.15f, 0.12f, 0.10f);
constexpr uint32_t kBark = Rgb(0.45f, 0.30f, 0.18f);
constexpr uint32_t kLeaves = Rgb(0.27f, 0.60f, 0.26f);
constexpr uint32_t kLeavesDark = Rgb(0.20f, 0.50f, 0.22f);
constexpr uint32_t kOrange = Rgb(1.f, 0.45f, 0.05f);
constexpr uint32_t kPole = Rgb(0.55f, 0.57f, 0.60f);

// Emits flat-shaded triangles through the current part transform. Each triangle is told
// which way is out and orders itself so that it faces that way.
class Builder {
 public:
  uint32_t color = kWhite;
  glm::mat4 xf{1.f};

  void Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc,
           glm::vec3 out) {
    a = Point(a);
    b = Point(b);
    c = Point(c);
    out = glm::vec3(glm::transpose(glm::inverse(xf)) * glm::vec4(out, 0.f));
    glm::vec3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-9f) return;
    // Counter-clockwise on screen in these left-handed axes means cross(b-a, c-a) points
    // away from the viewer, so it must point inwards.
    if (glm::dot(n, out) > 0.f) {
      std::swap(b, c);
      std::swap(ub, uc);
      n = -n;
    }
    glm::vec3 normal = -n / len;
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({a, normal, ua, color});
    m.vertices.push_back({b, normal, ub, color});
    m.vertices.push_back({c, normal, uc, color});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
  }
  void Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 out,
            glm::vec2 ua = {0, 0}, glm::vec2 ub = {1, 0}, glm::vec2 uc = {1, 1},
            glm::vec2 ud = {0, 1}) {
    Tri(a, b, c, ua, ub, uc, out);
    Tri(a, c, d, ua, uc, ud, out);
  }

  // An axis-aligned box (in part space) with one colour per face: -x, +x, -y, +y, -z, +z.
  void Box(glm::vec3 c, glm::vec3 s, const std::array<uint32_t, 6>* faces = nullptr) {
    glm::vec3 h = s * 0.5f;
    auto P = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
    auto face = [&](int i) { color = faces ? (*faces)[static_cast<size_t>(i)] : color; };
    uint32_t keep = color;
    face(0); Quad(P(-1, -1, 1), P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), {-1, 0, 0});
    face(1); Quad(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), {1, 0, 0});
    face(2); Quad(P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1), P(-1, -1, -1), {0, -1, 0});
    face(3); Quad(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), {0, 1, 0});
    face(4); Quad(P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), {0, 0, -1});
    face(5); Quad(P(1, -1, 1), P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), {0, 0, 1});
    color = keep;
  }

  // A box whose top is smaller and shifted (car cabins, windscreens). Faces as Box.
  void Taper(glm::vec3 bottomCenter, glm::vec2 bottomXZ, glm::vec2 topXZ, float height,
             float topShiftZ, const std::array<uint32_t, 6>& faces) {
    glm::vec2 b = bottomXZ * 0.5f, t = topXZ * 0.5f;
    glm::vec3 o = bottomCenter;
    glm::vec3 B[4] = {o + glm::vec3(-b.x, 0, -b.y), o + glm::vec3(b.x, 0, -b.y),
                      o + glm::vec3(b.x, 0, b.y), o + glm::vec3(-b.x, 0, b.y)};
    glm::vec3 T[4] = {o + glm::vec3(-t.x, height, -t.y + topShiftZ),
                      o + glm::vec3(t.x, height, -t.y + topShiftZ),
                      o + glm::vec3(t.x, height, t.y + topShiftZ),
                      o + glm::vec3(-t.x, height, t.y + topShiftZ)};
    glm::vec3 mid = o + glm::vec3(0, height * 0.5f, topShiftZ * 0.5f);
    auto side = [&](int i, int j, uint32_t col) {
      color = col;
      glm::vec3 out = (B[i] + B[j] + T[i] + T[j]) * 0.25f - mid;
      Quad(B[i], B[j], T[j], T[i], out);
    };
    uint32_t keep = color;
    side(3, 0, faces[0]);
    side(1, 2, faces[1]);
    side(0, 1, faces[4]);
    side(2, 3, faces[5]);
    color = faces[2];
    Quad(B[0], B[1], B[2], B[3], {0, -1, 0});
    color = faces[3];
    Quad(T[0], T[1], T[2], T[3], {0, 1, 0});
    color = keep;
  }

  // A ring of `segs` side quads about the y axis between heights y0 and y1.
  void Frustum(float y0, float y1, float r0, float r1, int segs, bool cap0, bool cap1,
               glm::vec3 c = {0, 0, 0}) {
    for (int i = 0; i < segs; ++i) {
      float a0 = 2 * kPi * i / segs, a1 = 2 * kPi * (i + 1) / segs;
      glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
      glm::vec3 p0 = c + d0 * r0 + glm::vec3(0, y0, 0), p1 = c + d1 * r0 + glm::vec3(0, y0, 0);
      glm::vec3 q0 = c + d0 * r1 + glm::vec3(0, y1, 0), q1 = c + d1 * r1 + glm::vec3(0, y1, 0);
      glm::vec3 out = (d0 + d1) * 0.5f + glm::vec3(0, (r0 - r1) / std::max(1e-3f, y1 - y0), 0);
      float u0 = static_cast<float>(i) / segs, u1 = static_cast<float>(i + 1) / segs;
      if (r1 <= 1e-6f) {
        Tri(p0, p1, q0, {u0, 0}, {u1, 0}, {(u0 + u1) * 0.5f, 1}, out);
      } else if (r0 <= 1e-6f) {
        Tri(p0, q1, q0, {(u0 + u1) * 0.5f, 0}, {u1, 1}, {u0, 1}, out);
      } else {
        Quad(p0, p1, q1, q0, out, {u0, 0}, {u1, 0}, {u1, 1}, {u0, 1});
      }
      auto capUv = [](glm::vec3 d) { return glm::vec2(d.x, d.z) * 0.5f + 0.5f; };
      if (cap0 && r0 > 0) {
        glm::vec3 cc = c + glm::vec3(0, y0, 0);
        Tri(cc, p0, p1, {0.5f, 0.5f}, capUv(d0), capUv(d1), {0, -1, 0});
      }
      if (cap1 && r1 > 0) {
        glm::vec3 cc = c + glm::vec3(0, y1, 0);
        Tri(cc, q0, q1, {0.5f, 0.5f}, capUv(d0), capUv(d1), {0, 1, 0});
      }
    }
  }

  void Sphere(glm::vec3 c, float r, int segs, int rings, float fromLat = -90.f, float toLat = 90.f) {
    auto P = [&](int i, int j) {
      float lat = glm::radians(fromLat + (toLat - fromLat) * j / rings);
      float lon = 2 * kPi * i / segs;
      return glm::vec3(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
    };
    for (int j = 0; j < rings; ++j) {
      for (int i = 0; i < segs; ++i) {
        glm::vec3 a = P(i, j), b = P(i + 1, j), d = P(i, j + 1), e = P(i + 1, j + 1);
        glm::vec3 out = a + b + d + e;
        glm::vec2 ua(static_cast<float>(i) / segs, static_cast<float>(j) / rings);
        glm::vec2 ue(static_cast<float>(i + 1) / segs, static_cast<float>(j + 1) / rings);
        Tri(c + a * r, c + b * r, c + e * r, ua, {ue.x, ua.y}, ue, out);
        Tri(c + a * r, c + e * r, c + d * r, ua, ue, {ua.x, ue.y}, out);
      }
    }
  }

  glm::vec3 Point(glm::vec3 p) const { return glm::vec3(xf * glm::vec4(p, 1.f)); }

  MeshData Finish() {
    if (m.vertices.empty()) return std::move(m);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (auto& v : m.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    m.boundsMin = lo;
    m.boundsMax = hi;
    m.center = (lo + hi) * 0.5f;
    float r2 = 0.f;
    for (auto& v : m.vertices) r2 = std::max(r2, glm::dot(v.position - m.center, v.position - m.center));
    m.radius = std::sqrt(r2);
    return std::move(m);
  }

  MeshData m;
};

// Part transforms.
glm::mat4 At(glm::vec3 p) { return glm::translate(glm::mat4(1.f), p); }
glm::mat4 AxleX(glm::vec3 p) {  // a cylinder built about y, turned to lie along x
  return glm::rotate(At(p), kPi * 0.5f, glm::vec3(0, 0, 1));
}

void Wheel(Builder& b, glm::vec3 at, float radius, float width) {
  glm::mat4 keep = b.xf;
  b.xf = keep * AxleX(at);
  b.color = kTyre;
  b.Frustum(-width * 0.5f, width * 0.5f, radius, radius, 12, true, true);
  b.color = kHub;
  b.Frustum(width * 0.5f, width * 0.5f + 0.01f, radius * 0.55f, radius * 0.55f, 8, false, true);
  b.Frustum(-width * 0.5f - 0.01f, -width * 0.5f, radius * 0.55f, radius * 0.55f, 8, true, false);
  b.xf = keep;
  b.color = kWhite;
}

void CarWheels(Builder& b, float track, float wheelbase, float radius, float width) {
  for (float sx : {-1.f, 1.f}) {
    for (float sz : {-1.f, 1.f}) Wheel(b, {sx * track * 0.5f, radius, sz * wheelbase * 0.5f}, radius, width);
  }
}

void Lights(Builder& b, float halfWidth, float y, float front, float back) {
  b.color = kHeadlight;
  for (float sx : {-1.f, 1.f}) b.Box({sx * (halfWidth - 0.25f), y, front}, {0.32f, 0.13f, 0.04f});
  b.color = kTaillight;
  for (float sx : {-1.f, 1.f}) b.Box({sx * (halfWidth - 0.22f), y, back}, {0.26f, 0.12f, 0.04f});
  b.color = kWhite;
}

void CarBody(Builder& b) {
  b.color = kWhite;
  b.Box({0, 0.62f, 0}, {1.8f, 0.56f, 4.2f});
  std::array<uint32_t, 6> cabin{kGlass, kGlass, kWhite, kWhite, kGlass, kGlass};
  b.Taper({0, 0.9f, -0.25f}, {1.66f, 2.3f}, {1.38f, 1.6f}, 0.56f, -0.1f, cabin);
  b.color = kTrim;
  b.Box({0, 0.42f, 2.06f}, {1.84f, 0.18f, 0.12f});
  b.Box({0, 0.42f, -2.06f}, {1.84f, 0.18f, 0.12f});
  Lights(b, 0.9f, 0.74f, 2.1f, -2.1f);
}

void VanBody(Builder& b) {
  b.color = kWhite;
  b.Box({0, 0.72f, 0}, {1.9f, 0.72f, 4.9f});
  std::array<uint32_t, 6> box{kWhite, kWhite, kWhite, kWhite, kWhite, kGlass};
  b.Taper({0, 1.08f, -0.35f}, {1.88f, 4.2f}, {1.8f, 3.8f}, 1.0f, -0.2f, box);
  b.color = kGlass;
  for (float sx : {-1.f, 1.f}) b.Box({sx * 0.935f, 1.55f, 1.2f}, {0.04f, 0.45f, 0.9f});
  b.color = kTrim;
  b.Box({0, 0.45f, 2.45f}, {1.94f, 0.2f, 0.12f});
  b.Box({0, 0.45f, -2.45f}, {1.94f, 0.2f, 0.12f});
  Lights(b, 0.95f, 0.85f, 2.45f, -2.45f);
}

void PickupBody(Builder& b) {
  b.color = kWhite;
  b.Box({0, 0.7f, 0}, {1.9f, 0.6f, 5.3f});
  std::array<uint32_t, 6> cab{kGlass, kGlass, kWhite, kWhite, kGlass, kGlass};
  b.Taper({0, 1.0f, 0.75f}, {1.8f, 1.9f}, {1.6f, 1.4f}, 0.75f, -0.1f, cab);
  for (float sx : {-1.f, 1.f}) b.Box({sx * 0.9f, 1.18f, -1.35f}, {0.1f, 0.36f, 2.5f});
  b.Box({0, 1.18f, -2.6f}, {1.9f, 0.36f, 0.1f});
  b.color = kTrim;
  b.Box({0, 0.45f, 2.7f}, {1.94f, 0.2f, 0.12f});
  b.Box({0, 0.45f, -2.7f}, {1.94f, 0.2f, 0.12f});
  Lights(b, 0.95f, 0.85f, 2.66f, -2.66f);
}

using Recipe = std::function<void(Builder&)>;

const std::map<std::string, Recipe, std::less<>>& Recipes() {
  static const std::map<std::string, Recipe, std::less<>> recipes = {
      {"box", [](Builder& b) { b.Box({0, 0, 0}, {1, 1, 1}); }},
      {"cube", [](Builder& b) { b.Box({0, 0, 0}, {1, 1, 1}); }},
      {"plane",
       [](Builder& b) {
         b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
       }},
      {"quad",
       [](Builder& b) {
         b.Quad({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
       }},
      {"cylinder", [](Builder& b) { b.Frustum(-1, 1, 0.5f, 0.5f, 16, true, true); }},
      {"cone", [](Builder& b) { b.Frustum(0, 1, 0.5f, 0.f, 16, true, false); }},
      {"sphere", [](Builder& b) { b.Sphere({0, 0, 0}, 0.5f, 14, 9); }},
      {"capsule",
       [](Builder& b) {
         b.Frustum(-0.5f, 0.5f, 0.5f, 0.5f, 14, false, false);
         b.Sphere({0, 0.5f, 0}, 0.5f, 14, 4, 0.f, 90.f);
         b.Sphere({0, -0.5f, 0}, 0.5f, 14, 4, -90.f, 0.f);
       }},
      {"wheel", [](Builder& b) { Wheel(b, {0, 0, 0}, 0.33f, 0.24f); }},
      {"arrow",
       [](Builder& b) {
         b.Box({0, 0, -0.2f}, {0.3f, 0.15f, 0.6f});
         glm::vec3 t[3] = {{-0.38f, 0, 0.1f}, {0.38f, 0, 0.1f}, {0, 0, 0.5f}};
         for (float y : {-0.075f, 0.075f}) {
           glm::vec3 o(0, y, 0);
           b.Tri(t[0] + o, t[1] + o, t[2] + o, {0, 0}, {1, 0}, {0.5f, 1}, {0, y, 0});
         }
         for (int i = 0; i < 3; ++i) {
           glm::vec3 p = t[i], q = t[(i + 1) % 3];
           glm::vec3 out = (p + q) * 0.5f - glm::vec3(0, 0, 0.23f);
           b.Quad(p + glm::vec3(0, -0.075f, 0), q + glm::vec3(0, -0.075f, 0),
                  q + glm::vec3(0, 0.075f, 0), p + glm::vec3(0, 0.075f, 0), out);
         }
       }},
      {"road_straight",
       [](Builder& b) {
         b.Quad({-3.5f, 0, -5}, {3.5f, 0, -5}, {3.5f, 0, 5}, {-3.5f, 0, 5}, {0, 1, 0}, {0, 0},
                {1, 0}, {1, 1}, {0, 1});
       }},
      {"road_corner",
       [](Builder& b) {
         const float R = 10.5f, w = 3.5f;
         const int segs = 8;
         for (int i = 0; i < segs; ++i) {
           float a0 = kPi * 0.5f * i / segs, a1 = kPi * 0.5f * (i + 1) / segs;
           auto P = [&](float a, float r) { return glm::vec3(R - r * std::cos(a), 0, r * std::sin(a)); };
           float v0 = R * a0 / 10.f, v1 = R * a1 / 10.f;
           b.Quad(P(a0, R + w), P(a0, R - w), P(a1, R - w), P(a1, R + w), {0, 1, 0}, {0, v0},
                  {1, v0}, {1, v1}, {0, v1});
         }
       }},
      {"road_junction",
       [](Builder& b) {
         b.Quad({-3.5f, 0, -3.5f}, {3.5f, 0, -3.5f}, {3.5f, 0, 3.5f}, {-3.5f, 0, 3.5f}, {0, 1, 0});
       }},
      {"parking_bay",
       [](Builder& b) {
         auto line = [&](float x0, float z0, float x1, float z1) {
           b.Quad({x0, 0.012f, z0}, {x1, 0.012f, z0}, {x1, 0.012f, z1}, {x0, 0.012f, z1}, {0, 1, 0});
         };
         line(-1.25f, -2.5f, -1.15f, 2.5f);
         line(1.15f, -2.5f, 1.25f, 2.5f);
         line(-1.15f, 2.4f, 1.15f, 2.5f);
       }},
      {"zebra",
       [](Builder& b) {
         for (int k = 0; k < 7; ++k) {
           float x0 = -3.5f + k + 0.25f, x1 = x0 + 0.5f;
           b.Quad({x0, 0.012f, -1.75f}, {x1, 0.012f, -1.75f}, {x1, 0.012f, 1.75f},
                  {x0, 0.012f, 1.75f}, {0, 1, 0});
         }
       }},
      {"kerb", [](Builder& b) { b.Box({0, 0.075f, 0}, {0.3f, 0.15f, 1.f}); }},
      {"car_body", [](Builder& b) { CarBody(b); }},
      {"car",
       [](Builder& b) {
         CarBody(b);
         CarWheels(b, 1.6f, 2.6f, 0.33f, 0.24f);
       }},
      {"van",
       [](Builder& b) {
         VanBody(b);
         CarWheels(b, 1.66f, 3.1f, 0.36f, 0.26f);
       }},
      {"pickup",
       [](Builder& b) {
         PickupBody(b);
         CarWheels(b, 1.66f, 3.3f, 0.38f, 0.28f);
       }},
      {"person",
       [](Builder& b) {
         b.color = kShoes;
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.1f, 0.04f, 0.03f}, {0.15f, 0.08f, 0.27f});
         b.color = kJeans;
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.1f, 0.48f, 0}, {0.15f, 0.8f, 0.18f});
         b.color = kWhite;
         b.Box({0, 1.17f, 0}, {0.44f, 0.6f, 0.24f});
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.29f, 1.15f, 0}, {0.12f, 0.58f, 0.14f});
         b.color = kSkin;
         for (float sx : {-1.f, 1.f}) b.Box({sx * 0.29f, 0.8f, 0}, {0.1f, 0.12f, 0.1f});
         b.Box({0, 1.5f, 0}, {0.1f, 0.08f, 0.1f});
         b.Sphere({0, 1.62f, 0}, 0.13f, 10, 6);
         b.color = kHair;
         b.Sphere({0, 1.65f, -0.01f}, 0.135f, 10, 3, 10.f, 90.f);
       }},
      {"tree",
       [](Builder& b) {
         b.color = kBark;
         b.Frustum(0, 1.6f, 0.16f, 0.12f, 7, false, false);
         b.color = kLeavesDark;
         b.Frustum(1.2f, 3.4f, 1.3f, 0.f, 8, true, false);
         b.color = kLeaves;
         b.Frustum(2.4f, 4.6f, 0.95f, 0.f, 8, true, false);
       }},
      {"bush",
       [](Builder& b) {
         b.color = kLeaves;
         b.Sphere({0, 0.45f, 0}, 0.6f, 8, 5, -20.f, 90.f);
       }},
      {"traffic_cone",
       [](Builder& b) {
         b.color = kOrange;
         b.Box({0, 0.02f, 0}, {0.42f, 0.04f, 0.42f});
         b.Frustum(0.04f, 0.3f, 0.17f, 0.12f, 10, false, false);
         b.color = kWhite;
         b.Frustum(0.3f, 0.45f, 0.12f, 0.088f, 10, false, false);
         b.color = kOrange;
         b.Frustum(0.45f, 0.72f, 0.088f, 0.f, 10, false, false);
       }},
      {"lamp_post",
       [](Builder& b) {
         b.color = kPole;
         b.Frustum(0, 5.f, 0.08f, 0.06f, 8, false, true);
         b.Box({0, 4.95f, 0.5f}, {0.08f, 0.08f, 1.0f});
         b.color = kHeadlight;
         b.Box({0, 4.88f, 0.95f}, {0.3f, 0.1f, 0.45f});
       }},
  };
  return recipes;
}
}  // namespace

const MeshData* MeshLibrary::Get(std::string_view name) {
  static std::map<std::string, std::unique_ptr<MeshData>, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second.get();
  auto& recipes = Recipes();
  auto r = recipes.find(name);
  if (r == recipes.end()) return nullptr;
  Builder b;
  r->second(b);
  auto data = std::make_unique<MeshData>(b.Finish());
  return cache.emplace(std::string(name), std::move(data)).first->second.get();
}

std::vector<std::string> MeshLibrary::Names() {
  std::vector<std::string> out;
  for (auto& [name, _] : Recipes()) out.push_back(name);
  return out;
}

}  // namespace bl
