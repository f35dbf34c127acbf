/*
 * Builds meshes out of flat-shaded triangles. Box, Taper, Frustum and Sphere work out corner
 * points in part space and pass them, through Quad or directly, to Tri, which applies the
 * transform, settles the winding and appends to the shared mesh. The colour and xf are read at the
 * moment of each Tri, so set them before the shape they are meant for. Finish comes last: it
 * measures the bounds and hands the mesh over.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace bl {
namespace {
constexpr float kMeshPi = 3.14159265358979f;
}  // namespace

void MeshBuilder::Tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec2 ua, glm::vec2 ub,
                      glm::vec2 uc, glm::vec3 out) {
  a = Point(a);
  b = Point(b);
  c = Point(c);
  // The inverse transpose keeps out on the correct side of the face when xf scales unevenly or
  // mirrors, so xf must be invertible. With w at 0, translation has no effect.
  out = glm::vec3(glm::transpose(glm::inverse(xf)) * glm::vec4(out, 0.f));
  glm::vec3 n = glm::cross(b - a, c - a);
  float len = glm::length(n);
  // len is twice the triangle's area; a near-zero one shows nothing and would spoil the division
  // by len below.
  if (len < 1e-9f) return;
  // Counter-clockwise on screen in these left-handed axes means cross(b-a, c-a) points
  // away from the viewer, so it must point inwards.
  if (glm::dot(n, out) > 0.f) {
    std::swap(b, c);
    std::swap(ub, uc);
    n = -n;
  }
  glm::vec3 normal = -n / len;
  // Triangles share no vertices, since each vertex carries the flat normal of its own face.
  uint32_t base = static_cast<uint32_t>(m.vertices.size());
  m.vertices.push_back({a, normal, ua, color});
  m.vertices.push_back({b, normal, ub, color});
  m.vertices.push_back({c, normal, uc, color});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}
void MeshBuilder::Quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 out,
                       glm::vec2 ua, glm::vec2 ub, glm::vec2 uc, glm::vec2 ud) {
  Tri(a, b, c, ua, ub, uc, out);
  Tri(a, c, d, ua, uc, ud, out);
}

// An axis-aligned box (in part space) with one colour per face: -x, +x, -y, +y, -z, +z.
void MeshBuilder::Box(glm::vec3 c, glm::vec3 s, const std::array<uint32_t, 6>* faces) {
  glm::vec3 h = s * 0.5f;
  auto P = [&](float x, float y, float z) { return c + glm::vec3(x * h.x, y * h.y, z * h.z); };
  auto face = [&](int i) { color = faces ? (*faces)[static_cast<size_t>(i)] : color; };
  // face overwrites the builder's colour, so the old one is put back at the end for the next part.
  uint32_t keep = color;
  face(0);
  Quad(P(-1, -1, 1), P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), {-1, 0, 0});
  face(1);
  Quad(P(1, -1, -1), P(1, -1, 1), P(1, 1, 1), P(1, 1, -1), {1, 0, 0});
  face(2);
  Quad(P(-1, -1, 1), P(1, -1, 1), P(1, -1, -1), P(-1, -1, -1), {0, -1, 0});
  face(3);
  Quad(P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1), {0, 1, 0});
  face(4);
  Quad(P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1), {0, 0, -1});
  face(5);
  Quad(P(1, -1, 1), P(-1, -1, 1), P(-1, 1, 1), P(1, 1, 1), {0, 0, 1});
  color = keep;
}

// A box whose top is smaller and shifted (car cabins, windscreens). Faces as Box.
void MeshBuilder::Taper(glm::vec3 bottomCenter, glm::vec2 bottomXZ, glm::vec2 topXZ, float height,
                        float topShiftZ, const std::array<uint32_t, 6>& faces) {
  glm::vec2 b = bottomXZ * 0.5f, t = topXZ * 0.5f;
  glm::vec3 o = bottomCenter;
  glm::vec3 B[4] = {o + glm::vec3(-b.x, 0, -b.y), o + glm::vec3(b.x, 0, -b.y),
                    o + glm::vec3(b.x, 0, b.y), o + glm::vec3(-b.x, 0, b.y)};
  glm::vec3 T[4] = {
      o + glm::vec3(-t.x, height, -t.y + topShiftZ), o + glm::vec3(t.x, height, -t.y + topShiftZ),
      o + glm::vec3(t.x, height, t.y + topShiftZ), o + glm::vec3(-t.x, height, t.y + topShiftZ)};
  glm::vec3 mid = o + glm::vec3(0, height * 0.5f, topShiftZ * 0.5f);
  auto side = [&](int i, int j, uint32_t col) {
    color = col;
    // Points from the middle of the solid to the centre of the side. Tri uses only the side it
    // points to, so it need not be perpendicular.
    glm::vec3 out = (B[i] + B[j] + T[i] + T[j]) * 0.25f - mid;
    Quad(B[i], B[j], T[j], T[i], out);
  };
  uint32_t keep = color;
  // Corner 0 is at (-x, -z) and the numbering runs through +x to +z, so corners 3 and 0 bound the
  // -x side.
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
void MeshBuilder::Frustum(float y0, float y1, float r0, float r1, int segs, bool cap0, bool cap1,
                          glm::vec3 c) {
  for (int i = 0; i < segs; ++i) {
    // Angles start at +z and turn towards +x; 16 segments step by 22.5 degrees.
    float a0 = 2 * kMeshPi * i / segs, a1 = 2 * kMeshPi * (i + 1) / segs;
    glm::vec3 d0(std::sin(a0), 0, std::cos(a0)), d1(std::sin(a1), 0, std::cos(a1));
    glm::vec3 p0 = c + d0 * r0 + glm::vec3(0, y0, 0), p1 = c + d1 * r0 + glm::vec3(0, y0, 0);
    glm::vec3 q0 = c + d0 * r1 + glm::vec3(0, y1, 0), q1 = c + d1 * r1 + glm::vec3(0, y1, 0);
    // The y part tilts out with the slope: for a cone with r0 0.5, r1 0 and height 1 it is 0.5, so
    // the sides face partly up. The 1e-3 floor avoids dividing by a zero height.
    glm::vec3 out = (d0 + d1) * 0.5f + glm::vec3(0, (r0 - r1) / std::max(1e-3f, y1 - y0), 0);
    float u0 = static_cast<float>(i) / segs, u1 = static_cast<float>(i + 1) / segs;
    // A zero radius closes that end to a point, so one triangle per segment is enough; the tip
    // takes the u halfway across the segment.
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

void MeshBuilder::Sphere(glm::vec3 c, float r, int segs, int rings, float fromLat, float toLat) {
  auto P = [&](int i, int j) {
    float lat = glm::radians(fromLat + (toLat - fromLat) * j / rings);
    float lon = 2 * kMeshPi * i / segs;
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

MeshData MeshBuilder::Finish() {
  // An empty mesh keeps its zero bounds instead of the 1e30 start values.
  if (m.vertices.empty()) return std::move(m);
  glm::vec3 lo(1e30f), hi(-1e30f);
  for (auto& v : m.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  m.boundsMin = lo;
  m.boundsMax = hi;
  m.center = (lo + hi) * 0.5f;
  // Needs a second pass, as the radius is measured from the box centre: a unit box gives
  // sqrt(0.75), about 0.866.
  float r2 = 0.f;
  for (auto& v : m.vertices)
    r2 = std::max(r2, glm::dot(v.position - m.center, v.position - m.center));
  m.radius = std::sqrt(r2);
  return std::move(m);
}

glm::mat4 MeshBuilder::At(glm::vec3 p) { return glm::translate(glm::mat4(1.f), p); }

glm::mat4 MeshBuilder::AxleX(glm::vec3 p) {
  // The rotation applies first, then the move to p; the quarter turn about z sends +y to -x.
  return glm::rotate(At(p), kMeshPi * 0.5f, glm::vec3(0, 0, 1));
}

}  // namespace bl
