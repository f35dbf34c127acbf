#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Collider.h"

namespace bl {

// A triangle mesh: `vertices` in the local frame and `triangles` as three indices each,
// given in content or by SetMesh. A `convex` mesh uses its hull and may move with a
// dynamic body; a concave one is for static and kinematic colliders (on a dynamic body it
// falls back to its hull, with a log line). A mesh named by `mesh` is asked of the mesh
// source that the render module installs.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  std::string mesh;  // asset name, used when `vertices` is empty
  bool convex = false;

  using MeshSource =
      std::function<bool(const std::string& name, std::vector<glm::vec3>& vertices,
                         std::vector<int>& triangles)>;
  static void SetMeshSource(MeshSource source);

  void SetMesh(std::vector<glm::vec3> v, std::vector<int> tris);

  void Reflect(Reflector& r) override;
  void BuildShape(const glm::vec3& scale, detail::ShapeData& out) const override;
  void GeometryKey(std::array<float, 10>& key) const override;
  glm::vec3 LocalHalfExtents() const override;

 private:
  // Fills `v`/`t` from the fields or the mesh source; false (logged once) when empty.
  bool Resolve(std::vector<glm::vec3>& v, std::vector<int>& t) const;
  uint32_t revision_ = 0;  // bumped by SetMesh so the shape is rebuilt
};

}  // namespace bl
