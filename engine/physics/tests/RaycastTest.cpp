/*
 * Checks Physics::Raycast against boxes, triggers and bodies: what it hits, how far away, and with
 * which point and normal. No test here runs a frame, so each query must already see objects that
 * were just created, moved or disabled. Distances are worked out to the near face, half a metre
 * before the centre of a 1 m box.
 */
#include <gtest/gtest.h>

#include "engine/physics/Physics.h"
#include "engine/physics/tests/PhysicsFixture.h"

namespace bl::test {
namespace {

TEST_F(PhysicsTest, ARayReportsTheFirstSolidItMeets) {
  Box("Near", {0, 1, 5}, {1, 1, 1});
  Box("Far", {0, 1, 10}, {1, 1, 1});
  Box("Zone", {0, 1, 2}, {1, 1, 1}, true);
  GameObject* car = Crate("Car", {0, 1, 20});
  car->GetComponent<Rigidbody>()->SetKinematic(true);

  struct Case {
    const char* what;
    glm::vec3 origin, dir;
    float maxDistance;
    QueryTriggerInteraction triggers;
    const char* hit;  // null: nothing
    float distance;
  };
  // Near's front face is at z 5 - 0.5 = 4.5. The direction of length 7 expects the same number, so
  // distance is in metres and not in multiples of the direction. Zone's face is nearer, at 1.5,
  // and counts only when triggers are asked for.
  const Case cases[] = {
      {"first of two, trigger ignored", {0, 1, 0}, {0, 0, 1}, 1e6f, QueryTriggerInteraction::Ignore, "Near", 4.5f},
      {"unnormalised direction", {0, 1, 0}, {0, 0, 7}, 1e6f, QueryTriggerInteraction::Ignore, "Near", 4.5f},
      {"triggers asked for", {0, 1, 0}, {0, 0, 1}, 1e6f, QueryTriggerInteraction::Collide, "Zone", 1.5f},
      {"too short", {0, 1, 0}, {0, 0, 1}, 4.f, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"a body", {0, 1, 15}, {0, 0, 1}, 1e6f, QueryTriggerInteraction::Ignore, "Car", 4.5f},
      {"the other way", {0, 1, 0}, {0, 0, -1}, 1e6f, QueryTriggerInteraction::Ignore, nullptr, 0},
      {"no direction", {0, 1, 0}, {0, 0, 0}, 1e6f, QueryTriggerInteraction::Ignore, nullptr, 0},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.triggers);
    // Stops the test on a mismatch, so the hit is read below only when there is one.
    ASSERT_EQ(got, c.hit != nullptr) << c.what;
    if (!got) continue;
    EXPECT_EQ(hit.gameObject->name(), c.hit) << c.what;
    EXPECT_EQ(hit.collider->gameObject(), hit.gameObject) << c.what;
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
    // Holds because every case that hits looks along +z; the face it meets then points back along
    // -z.
    EXPECT_NEAR(hit.point.z, c.origin.z + c.distance, 1e-3f) << c.what;
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f) << c.what;
  }
}

// The ray is cut to the world's bounds: the cut must still reach their far side.
TEST_F(PhysicsTest, ARayFromTheMiddleOfTheWorldReachesItsFarEdge) {
  Box("Here", {0, 1, 0}, {1, 1, 1});
  Box("There", {40, 1, 0}, {1, 1, 1});
  RaycastHit hit;
  // The ray starts at x 1, outside Here, whose face is at 0.5. There begins at 39.5, so the
  // distance is 39.5 - 1 = 38.5.
  ASSERT_TRUE(Physics::Raycast({1, 1, 0}, {1, 0, 0}, hit, 100.f));
  EXPECT_EQ(hit.gameObject->name(), "There");
  EXPECT_NEAR(hit.distance, 38.5f, 1e-3f);
}

TEST_F(PhysicsTest, ARaySeesMovesAndChangesMadeByCodeAtOnce) {
  GameObject* marker = Box("Path Enabler", {20, 1, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 50.f));
  EXPECT_EQ(hit.gameObject, marker);
  marker->transform().SetPosition({0, 1, 30});  // moved away: nothing in the way now
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 50.f));
  GameObject* blocker = Box("Blocker", {8, 1, 0}, {1, 1, 1});
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 50.f));
  EXPECT_EQ(hit.gameObject, blocker);
  // The blocker stays where it is, so a miss can only come from its collider being off.
  blocker->GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 50.f));
}

}  // namespace
}  // namespace bl::test
