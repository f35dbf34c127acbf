/*
 * Turns vertex and triangle lists into a Bullet shape, either a convex hull or a static triangle
 * mesh. BuildShape asks Resolve for the geometry, which comes from the collider's own fields or,
 * when these hold no vertices, from the shared mesh source by name. GeometryKey condenses the same
 * inputs into ten floats that the physics world compares to decide on a rebuild. When nothing
 * usable is found, the output shape stays null and the collider takes no part.
 */
#include "engine/physics/MeshCollider.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/physics/PhysicsInternal.h"

namespace bl {
namespace {
// A function-local static is built on first use, so the source can be installed during static
// initialisation too.
MeshCollider::MeshSource& Source() {
  static MeshCollider::MeshSource s;
  return s;
}
}  // namespace

void MeshCollider::SetMeshSource(MeshSource source) { Source() = std::move(source); }

void MeshCollider::SetMesh(std::vector<glm::vec3> v, std::vector<int> tris) {
  vertices = std::move(v);
  triangles = std::move(tris);
  ++revision_;
}

void MeshCollider::Reflect(Reflector& r) {
  Collider::Reflect(r);
  r.field("vertices", vertices, Range::Between(-100000, 100000)).field("triangles", triangles);
  r.field("mesh", mesh).field("convex", convex);
}

bool MeshCollider::Resolve(std::vector<glm::vec3>& v, std::vector<int>& t) const {
  if (!vertices.empty()) {
    v = vertices;
    t = triangles;
  } else if (!mesh.empty() && Source()) {
    if (!Source()(mesh, v, t)) v.clear();
  }
  // A hull needs four points to enclose a volume, while a concave mesh needs at least one whole
  // triangle.
  bool usable = convex ? v.size() >= 4 : t.size() >= 3 && !v.empty();
  if (!usable && mesh.empty()) {
    Log::Format("'{}': mesh collider has no usable mesh", gameObject()->path());
  } else if (!usable) {
    Log::Format("'{}': mesh collider has no usable mesh (\"{}\")", gameObject()->path(), mesh);
  }
  return usable;
}

void MeshCollider::BuildShape(const glm::vec3& scale, detail::ShapeData& out) const {
  std::vector<glm::vec3> v;
  std::vector<int> t;
  if (!Resolve(v, t)) return;
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    // False puts off the bounds update, which then runs once after the last point.
    for (const glm::vec3& p : v) hull->addPoint(detail::ToBt(p * scale), false);
    hull->recalcLocalAabb();
    out.shape = std::move(hull);
    return;
  }
  auto mesh = std::make_unique<btTriangleMesh>();
  int n = static_cast<int>(v.size());
  int bad = 0;
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    int a = t[i], b = t[i + 1], c = t[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      ++bad;
      continue;
    }
    mesh->addTriangle(detail::ToBt(v[a] * scale), detail::ToBt(v[b] * scale),
                      detail::ToBt(v[c] * scale));
  }
  if (bad) Log::Format("'{}': {} mesh triangles name missing vertices", gameObject()->path(), bad);
  if (mesh->getNumTriangles() == 0) return;
  // Bullet's shape only refers to the triangle data, so `out.mesh` must live as long as the shape.
  out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
  out.mesh = std::move(mesh);
}

void MeshCollider::GeometryKey(std::array<float, 10>& key) const {
  float sum = 0.f;
  for (const glm::vec3& p : vertices) sum += p.x + 3.f * p.y + 7.f * p.z;
  for (int i : triangles) sum += static_cast<float>(i);
  // The remainder stays below 100003, which a float still holds exactly.
  sum += static_cast<float>(std::hash<std::string>{}(mesh) % 100003u);
  key = {center.x, center.y, center.z, static_cast<float>(vertices.size()),
         static_cast<float>(triangles.size()), sum, convex ? 1.f : 0.f,
         static_cast<float>(revision_), friction, bounciness};
}

glm::vec3 MeshCollider::LocalHalfExtents() const {
  // The geometry of a named mesh is not loaded here, so it weighs as a unit cube.
  if (vertices.empty()) return glm::vec3(0.5f);
  glm::vec3 lo = vertices.front(), hi = vertices.front();
  for (const glm::vec3& p : vertices) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return (hi - lo) * 0.5f;
}

}  // namespace bl
