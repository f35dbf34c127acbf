/*
 * Measures the generated car meshes against the car prefab files and against a triangle limit. The
 * fixture registers the art, then the tests fetch meshes by name from MeshLibrary and read
 * collider sizes and wheel placements out of the prefab JSON through the small lookup helpers. Car
 * numbers 0 to 11 tie the two sides together: mesh car_body_N belongs to prefabs CarN and
 * CarNModel.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/DataValue.h"
#include "engine/render/MeshLibrary.h"
#include "engine/scene/SceneLoader.h"
#include "game/art/GameArt.h"

namespace bl {
namespace {

// A failed read is recorded without stopping the test, and the value is returned as the reader
// left it.
DataValue Prefab(const std::string& name) {
  DataValue d;
  std::string err;
  EXPECT_TRUE(SceneLoader::ReadFile(std::string(BAYLINE_CONTENT_DIR) + "/prefabs/cars/" + name + ".json", d, err))
      << err;
  return d;
}

// Throws if the array is shorter than i + 1.
float Num(const DataValue& v, size_t i) { return static_cast<float>(v.items.at(i).number()); }

// Looks through direct children only, not deeper ones; null when there is no match, and the
// pointer stays valid only as long as o does.
const DataValue* Child(const DataValue& o, const std::string& name) {
  if (const DataValue* kids = o.find("children")) {
    for (const auto& k : kids->items) {
      if (const DataValue* n = k.find("name"); n && n->s == name) return &k;
    }
  }
  return nullptr;
}

// A missing mesh counts as 0, which the product check in the budget test relies on.
int Triangles(const char* mesh) {
  const MeshData* m = MeshLibrary::Get(mesh);
  return m ? m->triangleCount() : 0;
}

class CarArt : public ::testing::Test {
 protected:
  void SetUp() override { RegisterGameArt(); }
};

// Each body fills the box the car's physics is given, and its wheels turn in their arches
// without touching it.
TEST_F(CarArt, BodiesFitTheirCarsAndClearTheirWheels) {
  for (int car = 0; car < 12; ++car) {
    SCOPED_TRACE(car);
    const MeshData* body = MeshLibrary::Get("car_body_" + std::to_string(car));
    ASSERT_NE(body, nullptr);
    const DataValue drivable = Prefab("Car" + std::to_string(car));
    const DataValue* size = nullptr;
    for (const auto& c : drivable.find("components")->items) {
      // The loop does not stop at a match, so with several box colliders the last one's size is
      // used.
      if (c.find("type")->s == "BoxCollider") size = c.find("size");
    }
    ASSERT_NE(size, nullptr);
    const glm::vec3 extent = body->boundsMax - body->boundsMin;
    EXPECT_NEAR(extent.z, Num(*size, 2), 0.2f) << "length";
    EXPECT_NEAR(extent.x, Num(*size, 0), 0.25f) << "width, mirrors included";

    const DataValue model = Prefab("Car" + std::to_string(car) + "Model");
    for (const char* name : {"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR"}) {
      const DataValue* wheel = Child(model, name);
      ASSERT_NE(wheel, nullptr);
      const DataValue& p = *wheel->find("position");
      // The tyre's radius follows the wheel's y scale: scale 1 gives 0.33, scale 0.9 gives 0.297.
      const float r = 0.33f * Num(*wheel->find("scale"), 1), halfWidth = 0.12f;
      const glm::vec3 c(Num(p, 0), Num(p, 1), Num(p, 2));
      int inside = 0;
      for (const auto& v : body->vertices) {
        const glm::vec3 d = v.position - c;
        // Counts body vertices inside the wheel's cylinder, whose axis runs along x. The 0.95
        // applies to the squared radius, so a 0.33 wheel is tested at about 0.322, leaving
        // vertices that just graze the tread uncounted.
        inside += std::abs(d.x) < halfWidth && d.y * d.y + d.z * d.z < r * r * 0.95f;
      }
      EXPECT_EQ(inside, 0) << name << " runs into the body";
    }
  }
}

// What a car costs to draw dressed in its heaviest parts, well inside a level's budget.
TEST_F(CarArt, ADressedCarStaysInsideItsTriangleBudget) {
  int rims = 0, spoilers = 0, signs = 0;
  for (const char* m : {"rim_steel", "rim_alloy5", "rim_mesh10", "rim_gold6"}) rims = std::max(rims, Triangles(m));
  for (const char* m : {"spoiler_lip", "spoiler_wing", "spoiler_gt", "spoiler_roof_lip", "spoiler_roof",
                        "spoiler_roof_gt"}) {
    spoilers = std::max(spoilers, Triangles(m));
  }
  // A car wears either the roof sign or a pair of plates, so the dearer choice counts, not their
  // sum.
  signs = std::max({Triangles("sign_school_roof"), 2 * Triangles("sign_l_plate"), 2 * Triangles("sign_p_plate")});
  // The product is zero as soon as one group has no mesh at all, which would otherwise make the
  // totals look cheap.
  ASSERT_GT(rims * spoilers * signs, 0);
  for (int car = 0; car < 12; ++car) {
    const int body = Triangles(("car_body_" + std::to_string(car)).c_str());
    const int total = body + 4 * (Triangles("tyre") + rims) + spoilers + signs;
    EXPECT_LE(total, 2500) << "car " << car;
    RecordProperty("car" + std::to_string(car) + "Triangles", total);
  }
}

}  // namespace
}  // namespace bl
