/*
 * Checks the placement PhysicsWorld hands out for drawing, which lies between the last two physics
 * steps while the Transform holds the latest one. The shared check records the Transform after
 * each step and blends the last two records itself by the engine's step fraction, then compares.
 * The last test covers the exception: a jump made by code must show at once and never be blended
 * across.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/tests/PhysicsFixture.h"

namespace bl::test {
namespace {

// Moves its kinematic body along +x in the physics steps, as traffic on a path does.
class Conveyor : public Behaviour {
 public:
  void FixedUpdate() override {
    auto* rb = gameObject()->GetComponent<Rigidbody>();
    // 0.1 m per step stays under the 0.5 m limit, so this is a carried move and not a teleport,
    // which would not be blended.
    rb->MovePosition(transform().position() + glm::vec3(0.1f, 0.f, 0.f));
    transform().SetRotation(transform().rotation() * glm::angleAxis(0.05f, glm::vec3(0, 1, 0)));
  }
};

struct Mover {
  const char* name;
  // Called only when the mover's turn comes, so that its first steps fall inside the check.
  std::function<GameObject*()> make;
};

class DrawnPlacementTest : public PhysicsTest {
 protected:
  // Frames of 1/60 s against steps of 1/50 s: most frames fall between two steps.
  void CheckDrawnBetweenSteps(GameObject* go) {
    auto* rb = go->GetComponent<Rigidbody>();
    PhysicsWorld& physics = PhysicsWorld::Get();
    std::vector<glm::vec3> steps;
    std::vector<glm::quat> turns;
    double lastStep = h.engine().time().fixedTime;
    int between = 0;
    for (int frame = 0; frame < 40; ++frame) {
      h.Frame();
      // A changed fixedTime means a step ran. A frame is shorter than a step, so it holds at most
      // one and no placement is missed.
      if (h.engine().time().fixedTime != lastStep) {
        lastStep = h.engine().time().fixedTime;
        steps.push_back(go->transform().position());  // the Transform keeps the latest step
        turns.push_back(go->transform().rotation());
      }
      const float f = h.engine().stepFraction();
      // Blending needs two recorded steps. Fractions near 0 or 1 are left out because there the
      // result nearly meets an end point and proves little.
      if (steps.size() < 2 || f < 0.05f || f > 0.95f) continue;
      const glm::vec3 a = steps[steps.size() - 2], b = steps.back();
      ASSERT_GT(glm::distance(a, b), 0.01f) << "the body should move in every step";
      glm::vec3 p;
      glm::quat q;
      ASSERT_TRUE(physics.DrawnPlacement(*rb, p, q)) << "frame " << frame;
      glm::vec3 want = glm::mix(a, b, f);
      EXPECT_NEAR(glm::distance(p, want), 0.f, 1e-4f) << "frame " << frame;
      EXPECT_GT(glm::distance(p, a), 0.f);
      EXPECT_GT(glm::distance(p, b), 0.f);
      glm::quat wantQ = glm::slerp(turns[turns.size() - 2], turns.back(), f);
      // q and -q are the same turn, so the dot product may be 1 or -1.
      EXPECT_NEAR(std::abs(glm::dot(q, wantQ)), 1.f, 1e-5f) << "frame " << frame;
      ++between;
    }
    EXPECT_GT(between, 10);
  }
};

TEST_F(DrawnPlacementTest, ABodyIsDrawnBetweenItsLastTwoPhysicsPlacements) {
  const Mover movers[] = {
      {"dynamic, moved by the physics",
       [this] {
         GameObject* go = Crate("Sliding", {0, 5, 0});
         auto* rb = go->GetComponent<Rigidbody>();
         rb->SetUseGravity(false);
         rb->SetVelocity({3.f, 0.f, 1.f});
         rb->SetAngularVelocity({0.f, 1.f, 0.f});
         return go;
       }},
      {"kinematic, moved by code in the steps",
       [this] {
         GameObject* go = Crate("Carried", {0, 5, 10});
         go->GetComponent<Rigidbody>()->SetKinematic(true);
         go->AddComponent<Conveyor>();
         return go;
       }},
  };
  for (const Mover& m : movers) {
    SCOPED_TRACE(m.name);
    CheckDrawnBetweenSteps(m.make());
  }
}

TEST_F(DrawnPlacementTest, ABodyPlacedByCodeIsDrawnWhereItIsPutAndNotBlendedAcrossTheJump) {
  GameObject* go = Crate("Sliding", {0, 5, 0});
  auto* rb = go->GetComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({3.f, 0.f, 0.f});
  RunFor(0.3);
  PhysicsWorld& physics = PhysicsWorld::Get();
  glm::vec3 p;
  glm::quat q;
  // Placed in the frame (after its steps): drawn there at once.
  go->transform().SetPosition({50, 5, 0});
  // False says there is nothing to blend, yet p is still filled with the place to draw.
  EXPECT_FALSE(physics.DrawnPlacement(*rb, p, q));
  EXPECT_EQ(p, glm::vec3(50, 5, 0));
  // The steps after the jump blend only from where it was put.
  for (int frame = 0; frame < 6; ++frame) {
    h.Frame();
    // The answer is ignored, as it may differ from frame to frame. Any blend with the old place,
    // near x 1, would pull p.x below 50.
    physics.DrawnPlacement(*rb, p, q);
    EXPECT_GE(p.x, 50.f) << "frame " << frame;
  }
}

}  // namespace
}  // namespace bl::test
