#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/MeshLibrary.h"
#include "game/art/GameArt.h"

namespace bl {
namespace {

class GameMeshes : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameArt(); }
};

// Every mesh: indices in range, unit normals that agree with the winding the renderer culls
// by (counter-clockwise on screen = cross(b-a, c-a) pointing away from the viewer), a
// bounding sphere that holds every vertex, and a triangle count a phone can afford.
TEST_F(GameMeshes, EveryMeshIsWellFormed) {
  auto names = MeshLibrary::Names();
  ASSERT_GE(names.size(), 20u);
  for (const auto& name : names) {
    SCOPED_TRACE(name);
    const MeshData* m = MeshLibrary::Get(name);
    ASSERT_NE(m, nullptr);
    ASSERT_GT(m->triangleCount(), 0);
    EXPECT_LE(m->triangleCount(), 800);
    ASSERT_EQ(m->indices.size() % 3, 0u);
    for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      const auto& a = m->vertices[m->indices[t]];
      const auto& b = m->vertices[m->indices[t + 1]];
      const auto& c = m->vertices[m->indices[t + 2]];
      glm::vec3 away = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
      EXPECT_NEAR(glm::dot(a.normal, -away), 1.f, 1e-3f);
      EXPECT_NEAR(glm::length(a.normal), 1.f, 1e-4f);
    }
    for (const auto& v : m->vertices) {
      EXPECT_LE(glm::length(v.position - m->center), m->radius + 1e-4f);
    }
  }
}

// Closed convex shapes: every face looks outwards, so back-face culling never hides a
// front.
TEST_F(GameMeshes, ConvexShapesFaceOutwards) {
  for (const char* name : {"box", "sphere", "cylinder", "cone", "capsule"}) {
    SCOPED_TRACE(name);
    const MeshData* m = MeshLibrary::Get(name);
    ASSERT_NE(m, nullptr);
    for (size_t t = 0; t < m->indices.size(); t += 3) {
      glm::vec3 centroid =
          (m->vertices[m->indices[t]].position + m->vertices[m->indices[t + 1]].position +
           m->vertices[m->indices[t + 2]].position) /
          3.f;
      EXPECT_GT(glm::dot(m->vertices[m->indices[t]].normal, centroid - m->center), 0.f);
    }
  }
}

TEST_F(GameMeshes, SizesMatchTheirDocumentedMeasures) {
  struct Case {
    const char* name;
    glm::vec3 size;
    float minY;
  };
  const Case cases[] = {
      {"box", {1, 1, 1}, -0.5f},           {"plane", {1, 0, 1}, 0.f},
      {"cylinder", {1, 2, 1}, -1.f},       {"road_straight", {7, 0, 10}, 0.f},
      {"car", {1.84f, 1.46f, 4.24f}, 0.f}, {"person", {0.7f, 1.785f, 0.27f}, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const MeshData* m = MeshLibrary::Get(c.name);
    ASSERT_NE(m, nullptr);
    glm::vec3 size = m->boundsMax - m->boundsMin;
    EXPECT_NEAR(size.x, c.size.x, 0.05f);
    EXPECT_NEAR(size.y, c.size.y, 0.05f);
    EXPECT_NEAR(size.z, c.size.z, 0.05f);
    EXPECT_NEAR(m->boundsMin.y, c.minY, 0.02f);
  }
  EXPECT_EQ(MeshLibrary::Get("no_such_mesh"), nullptr);
  EXPECT_EQ(MeshLibrary::Get("box"), MeshLibrary::Get("box"));  // made once
}

}  // namespace
}  // namespace bl
