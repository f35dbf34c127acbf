/*
 * Checks through MeshLibrary's public calls that a mesh is built once and kept, that defining its
 * name again changes what Get returns, and that data handed out earlier stays usable. It also
 * checks that unknown names give null and the built-in shapes exist.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace bl {
namespace {

TEST(MeshLibrary, DefinedMeshesAreMadeOnceAndSurviveRedefinition) {
  int made = 0;
  MeshLibrary::Define("test_slab", [&made](MeshBuilder& b) {
    ++made;
    b.Box({0, 0.5f, 0}, {2, 1, 4});
  });
  const MeshData* first = MeshLibrary::Get("test_slab");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MeshLibrary::Get("test_slab"), first);
  EXPECT_EQ(made, 1);
  // Six faces of two triangles each.
  EXPECT_EQ(first->triangleCount(), 12);
  EXPECT_NEAR(first->boundsMax.z - first->boundsMin.z, 4.f, 1e-5f);

  MeshLibrary::Define("test_slab", [](MeshBuilder& b) { b.Box({0, 0, 0}, {1, 1, 1}); });
  // The new bounds show that the second definition replaced the cached mesh.
  const MeshData* second = MeshLibrary::Get("test_slab");
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->boundsMax.z - second->boundsMin.z, 1.f, 1e-5f);
  EXPECT_EQ(first->triangleCount(), 12);  // whoever held the old one can still draw it

  EXPECT_EQ(MeshLibrary::Get("no_such_mesh"), nullptr);
  for (const char* prim :
       {"box", "cube", "plane", "quad", "cylinder", "cone", "sphere", "capsule"}) {
    EXPECT_NE(MeshLibrary::Get(prim), nullptr) << prim;
  }
}

}  // namespace
}  // namespace bl
