/*
 * Runs the physics frame by frame through the fixture's harness and judges it mainly by where the
 * Transforms end up, so component, colliders and world are tested together. Heights belong to the
 * object's origin: a crate whose origin is its middle rests half its height above the surface.
 * Tests that need a fresh world for each case build their own Harness. Later tests cover load
 * limits, the limit on overlapping pairs, and a vehicle on sprung wheels.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RaycastVehicle.h"

#include <memory>
#include "engine/physics/tests/PhysicsFixture.h"

namespace bl::test {
namespace {

using C = RigidbodyConstraints;

TEST_F(PhysicsTest, ABodyFallsAndComesToRestOnTheGround) {
  Ground();
  GameObject* crate = Crate("Crate", {0, 3, 0});
  RunFor(0.5);
  // Under gravity of about 9.8 m/s², half a second of falling covers some 1.2 m, from 3 down to
  // about 1.8.
  EXPECT_LT(crate->transform().position().y, 2.f);  // the physics writes the Transform
  RunFor(2.5);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(crate->GetComponent<Rigidbody>()->velocity()), 0.05f);
}

TEST_F(PhysicsTest, MovingTheTransformByCodeTeleportsTheBody) {
  Ground();
  GameObject* crate = Crate("Crate", {0, 0.5f, 0});
  RunFor(0.5);
  crate->transform().SetPosition({5, 0.5f, 2});
  // Two frames give the physics room to take up the new placement and write it back.
  h.Frame();
  h.Frame();
  EXPECT_NEAR(crate->transform().position().x, 5.f, 0.01f);
  EXPECT_NEAR(crate->transform().position().z, 2.f, 0.01f);
  // A parent moved by code carries its dynamic child's body with it.
  GameObject* rig = GameObject::Create("Rig");
  // The rig still stands at the origin, so the crate keeps 5 as its local x; moving the rig to -3
  // then puts it at -3 + 5 = 2.
  crate->SetParent(rig);
  rig->transform().SetPosition({-3, 0, 0});
  RunFor(0.2);
  EXPECT_NEAR(crate->transform().position().x, 2.f, 0.01f);
}

TEST_F(PhysicsTest, AKinematicBodyIsNotMovedByPhysicsAndResumesWhenDynamic) {
  Ground();
  GameObject* crate = Crate("Crate", {0, 4, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  rb->SetKinematic(true);
  RunFor(1.0);
  // Compared almost exactly, since the physics must not write this Transform at all.
  EXPECT_FLOAT_EQ(crate->transform().position().y, 4.f);
  // Code still moves it, and its move pushes a dynamic body out of the way.
  GameObject* other = Crate("Other", {2, 0.5f, 0});
  RunFor(0.5);
  // The first pass drops the crate from y 4 to 0.5, far enough to teleport. The later ones move
  // 0.05 m each, well under the 0.5 m per step up to which a kinematic body pushes.
  for (int i = 0; i < 60; ++i) {
    crate->transform().SetPosition({i * 0.05f, 0.5f, 0});
    h.Frame();
  }
  EXPECT_FLOAT_EQ(crate->transform().position().x, 59 * 0.05f);
  // The pusher ends at 2.95 and the two half widths add 1, so a body still in touch would be near
  // 3.95. The bound only needs a clear move from its start at 2.
  EXPECT_GT(other->transform().position().x, 3.3f);
  rb->SetKinematic(false);
  // Lifted again only after it is dynamic, and away from the other crate, so that reaching the
  // ground proves gravity is back.
  crate->transform().SetPosition({-5, 4, 0});
  RunFor(2.0);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, FrozenAxesHoldAgainstForcesAndSetVelocity) {
  struct Case {
    C constraints;
    glm::vec3 free;  // 1 on the axes that may move
  };
  const Case cases[] = {
      {C::FreezePositionX | C::FreezePositionZ, {0, 1, 0}},
      {C::FreezePosition, {0, 0, 0}},
      {C::None, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    // A new world for each case keeps one crate's motion out of the next.
    Harness local;
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {100, 1, 100});
    (void)ground;
    GameObject* crate = Crate("Crate", {0, 2, 0});
    auto* rb = crate->GetComponent<Rigidbody>();
    // Lets the body enter the simulation before its start is recorded; it has begun to fall by
    // then.
    local.RunFor(0.1);
    glm::vec3 start = crate->transform().position();
    // Must come before the velocity, which is masked by the constraints in force when it is set.
    rb->SetConstraints(c.constraints);
    rb->SetVelocity({3, 0, 3});
    // Adds to the velocity along x and works against it along z. The distance is taken as an
    // absolute value, so the direction does not matter.
    rb->AddForce({50, 0, -50}, ForceMode::Impulse);
    local.RunFor(1.5);
    glm::vec3 moved = glm::abs(crate->transform().position() - start);
    for (int axis = 0; axis < 3; ++axis) {
      if (c.free[axis] == 0.f) {
        EXPECT_LT(moved[axis], 1e-3f) << "axis " << axis << " constraints " << int(c.constraints);
      } else {
        // Nothing pushes along y: there gravity alone has to bring the 0.3 m, from a height near 2
        // down to 0.5.
        EXPECT_GT(moved[axis], 0.3f) << "axis " << axis << " constraints " << int(c.constraints);
      }
    }
  }
}

TEST_F(PhysicsTest, ReleasingAFreezeLetsTheBodyGoOn) {
  Ground();
  GameObject* crate = Crate("Crate", {0, 0.5f, 0});
  auto* rb = crate->GetComponent<Rigidbody>();
  RunFor(0.3);
  rb->SetConstraints(C::FreezePosition);
  // Lost on the frozen axes rather than kept for later, which is why it is set again after the
  // release.
  rb->SetVelocity({4, 0, 0});
  RunFor(0.5);
  EXPECT_NEAR(crate->transform().position().x, 0.f, 1e-3f);
  rb->SetConstraints(C::None);
  rb->SetVelocity({4, 0, 0});
  RunFor(0.25);
  // 4 m/s for 0.25 s would be 1 m; half of that leaves room for friction.
  EXPECT_GT(crate->transform().position().x, 0.5f);
}

TEST_F(PhysicsTest, CollidersBelowABodyMoveWithItAndShapeIt) {
  Ground();
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({0, 2, 0});
  // The Rigidbody comes before the child and its collider, so the body has to take up a shape that
  // is added below it later.
  car->AddComponent<Rigidbody>()->SetMass(1000);
  GameObject* body = GameObject::Create("Body", car);
  body->transform().SetLocalPosition({0, 0.5f, 0});
  body->AddComponent<BoxCollider>()->size = {2, 1, 4};
  RunFor(2.0);
  auto* rb = car->GetComponent<Rigidbody>();
  EXPECT_EQ(body->GetComponent<BoxCollider>()->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->centerOfMass().y, 0.5f, 1e-4f);  // the middle of its colliders
  // The box is 1 m high with its middle 0.5 above the car's origin, so its underside is level with
  // that origin and the car rests at 0.
  EXPECT_NEAR(car->transform().position().y, 0.f, 0.03f);
  EXPECT_NEAR(body->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, ShapesOfEveryKindStandOnTheGround) {
  Ground();
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({-4, 2, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.4f;
  ball->AddComponent<Rigidbody>();
  GameObject* pill = GameObject::Create("Pill");
  pill->transform().SetPosition({0, 2, 0});
  auto* capsule = pill->AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f;
  // Without the frozen rotation an upright capsule could tip over and rest at its radius instead
  // of half its height.
  pill->AddComponent<Rigidbody>()->SetConstraints(C::FreezeRotation);
  // A deck 1 m up as a static triangle mesh.
  GameObject* deck = GameObject::Create("Deck");
  deck->transform().SetPosition({4, 1, 0});
  // Both triangles are wound so that their normals point up, towards the block that lands on them.
  deck->AddComponent<MeshCollider>()->SetMesh(
      {{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2});
  GameObject* block = Crate("Block", {4, 2.5f, 0});
  RunFor(3.0);
  EXPECT_NEAR(ball->transform().position().y, 0.4f, 0.03f);
  // Half of 1.8, so the height includes the round caps.
  EXPECT_NEAR(pill->transform().position().y, 0.9f, 0.03f);
  EXPECT_NEAR(block->transform().position().y, 1.5f, 0.03f);  // on the deck, not the ground
}

TEST_F(PhysicsTest, AStaticColliderMovedByCodeCarriesWhatStandsOnIt) {
  // The slab is 0.2 thick, so its top is at 0.1 and the crate starts resting on it at 0.6. After
  // 120 frames the top is at 2.1 and the crate should be at 2.6.
  GameObject* lift = Box("Lift", {0, 0, 0}, {4, 0.2f, 4});
  GameObject* crate = Crate("Crate", {0, 0.6f, 0});
  RunFor(0.5);
  for (int i = 0; i < 120; ++i) {  // 1 m/s up for 2 s, as an animation moves it
    lift->transform().SetPosition({0, (i + 1) / 60.f, 0});
    h.Frame();
  }
  RunFor(0.3);
  EXPECT_NEAR(crate->transform().position().y, 2.6f, 0.05f);
  // The crate must not creep sideways either while it is carried.
  EXPECT_LT(glm::length(glm::vec2(crate->transform().position().x, crate->transform().position().z)), 0.15f);
}

TEST_F(PhysicsTest, DeactivatedBodiesLeaveTheWorldAndComeBack) {
  Ground();
  GameObject* crate = Crate("Crate", {0, 3, 0});
  auto& world = PhysicsWorld::Get();
  EXPECT_EQ(world.bodyCount(), 1u);
  crate->SetActive(false);
  // Checked without a frame in between: deactivating takes the body out at once.
  EXPECT_EQ(world.bodyCount(), 0u);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(crate->transform().position().y, 3.f);
  crate->SetActive(true);
  RunFor(2.0);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  // The counts are read only after a frame has passed since Destroy. The one collider left is the
  // ground's.
  h.world().Destroy(crate);
  h.Frame();
  EXPECT_EQ(world.bodyCount(), 0u);
  EXPECT_EQ(world.colliderCount(), 1u);
}

TEST_F(PhysicsTest, BodiesAndCollidersLoadFromAScene) {
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0],
     "components": [{"type": "BoxCollider", "size": [50, 1, 50]}]},
    {"name": "Held", "position": [0, 2, 0], "components": [
      {"type": "BoxCollider"},
      {"type": "Rigidbody", "mass": 2, "constraints": ["FreezePositionX", "FreezePositionZ"]}]},
    {"name": "Ghost", "components": [{"type": "Rigidbody", "isKinematic": true, "useGravity": false}]}
  ]})"));
  // Loading goes through Reflect, here with the list form of the constraints. Held may still fall,
  // as only X and Z are frozen.
  auto* rb = h.Find("Held")->GetComponent<Rigidbody>();
  EXPECT_FLOAT_EQ(rb->mass(), 2.f);
  EXPECT_EQ(rb->constraints(), C::FreezePositionX | C::FreezePositionZ);
  EXPECT_TRUE(h.Find("Ghost")->GetComponent<Rigidbody>()->isKinematic());
  RunFor(2.0);
  EXPECT_NEAR(h.Find("Held")->transform().position().y, 0.5f, 0.03f);

  // A name outside the table fails the whole load, and the error has to say which field was at
  // fault.
  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "Bad", "components": [
    {"type": "Rigidbody", "constraints": ["FreezeUpwards"]}]}]})"));
  EXPECT_NE(h.scenes().lastError().find("constraints"), std::string::npos);
}


// Touching bodies pair up, n(n-1)/2 of them in a heap: one load brings only so many, and a
// load beyond says so in one line. A heap at the limit runs and unloads.
TEST_F(PhysicsTest, OneLoadBringsAtMostSoManyBodiesAndSaysSo) {
  // Builds a scene with one parent and its boxes, all in the same place so that they overlap. The
  // two counts are independent: heap(1, 2) gives Box 0 both components and Box 1 only a collider.
  auto heap = [](size_t bodies, size_t colliders) {
    std::string objects;
    for (size_t i = 0; i < std::max(bodies, colliders); ++i) {
      std::string comps;
      if (i < colliders) comps += R"({"type": "BoxCollider"})";
      if (i < bodies) comps += std::string(comps.empty() ? "" : ", ") + R"({"type": "Rigidbody"})";
      objects += std::string(i ? ", " : "") + R"({"name": "Box )" + std::to_string(i) +
                 R"(", "position": [0, 0.5, 0], "components": [)" + comps + "]}";
    }
    return R"({"objects": [{"name": "Heap", "children": [)" + objects + "]}]}";
  };
  // Boxes are numbered from 0, so Box 512 is the 513th body, the first past the limit.
  struct Case {
    const char* what;
    size_t bodies, colliders;
    const char* message;
  } cases[] = {
      {"a rigid body too many", kMaxRigidbodiesPerLoad + 1, 0,
       "object 'Heap/Box 512': field 'Rigidbody': count 513 is out of range (limit: at most 512 rigid bodies in one load)"},
      {"a collider too many", 0, kMaxCollidersPerLoad + 1,
       "object 'Heap/Box 4096': field 'BoxCollider': count 4097 is out of range (limit: at most 4096 colliders in one load)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(h.RefusalProblem(heap(c.bodies, c.colliders), c.message), "");
  }
  // Exactly at the limit is still allowed, and the load after it starts its own count.
  ASSERT_TRUE(h.LoadSceneJson(heap(kMaxRigidbodiesPerLoad, kMaxRigidbodiesPerLoad))) << h.scenes().lastError();
  ASSERT_TRUE(h.LoadSceneJson(heap(64, 64))) << h.scenes().lastError();
  h.RunFrames(2);
  // 64 boxes in one place can form 64 × 63 / 2 = 2016 pairs; more than 64 shows that they meet
  // many others, not just one.
  EXPECT_GT(PhysicsWorld::Get().touchingPairCount(), 64u);
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Empty"));
  // No frame runs first, so unloading itself must clear the pairs.
  EXPECT_EQ(PhysicsWorld::Get().touchingPairCount(), 0u);
}

// However the bodies come (a load at its limit, made by code), the pairs of overlapping
// colliders stop at their limit with one line; what meets beyond passes through.
TEST_F(PhysicsTest, OverlappingPairsStopAtTheirLimit) {
  // Has to exist before the bodies meet, or the single line would be missed.
  LogRecorder log;
  for (int i = 0; i < 200; ++i) {
    GameObject* go = Box("Box " + std::to_string(i), {0, 0.5f, 0}, glm::vec3(1));
    go->AddComponent<Rigidbody>();
  }
  h.RunFrames(2);  // the first physics step
  // 200 boxes would make 19900 pairs, well past the 16384 allowed.
  EXPECT_EQ(PhysicsWorld::Get().touchingPairCount(), PhysicsWorld::kMaxPairs);  // of 200 x 199 / 2
  // The boxes still overlap in these frames, which shows that the line is not repeated.
  h.RunFrames(3);
  EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                          [](const std::string& l) { return l.find("pairs of overlapping colliders (limit: 16384)") != std::string::npos; }),
            1);
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// A 1200 kg box on four sprung wheels, standing at `at`.
GameObject* WheeledBox(glm::vec3 at, std::unique_ptr<RaycastVehicle>& wheels) {
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition(at);
  auto* box = car->AddComponent<BoxCollider>();
  box->size = {1.6f, 0.8f, 3.6f};
  // The box spans 0.4 to 1.2 above the origin, which leaves the space below it to the wheels.
  box->center = {0, 0.8f, 0};
  auto* rb = car->AddComponent<Rigidbody>();
  rb->SetMass(1200.f);
  // The vehicle is built on this Rigidbody, and the caller owns it through `wheels`.
  wheels = std::make_unique<RaycastVehicle>(*rb);
  for (float x : {-0.75f, 0.75f}) {
    for (float z : {-1.3f, 1.3f}) {
      WheelSettings w;
      w.connection = {x, 0.6f, z};
      wheels->AddWheel(w);
    }
  }
  return car;
}

// The springs work against the ground the wheels stand on: on a rising platform the car
// rides at the height it stood at, not sunk into its springs by the climb.
TEST_F(PhysicsTest, WheelsRideARisingPlatformAtTheirRestingHeight) {
  GameObject* lift = Box("Lift", {0, -0.1f, 0}, {4, 0.2f, 6});
  std::unique_ptr<RaycastVehicle> wheels;
  GameObject* car = WheeledBox({0, 0.1f, 0}, wheels);
  // Keeps the car from rolling off the platform while it can still move up and down and tilt.
  car->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezePositionX |
                                                 RigidbodyConstraints::FreezePositionZ);
  RunFor(2.0);
  // Taken once the springs have settled, as the height that the climb is measured against.
  const float rest = car->transform().position().y;
  float worst = 0.f;
  for (int i = 0; i < 300; ++i) {  // 0.6 m/s up for 5 s
    lift->transform().SetPosition({0, -0.1f + (i + 1) * 0.01f, 0});
    h.Frame();
    // Takes the platform's climb and the resting height away, leaving only how far the springs
    // give. The first 31 frames are skipped, as the sudden start may jolt the car.
    if (i > 30) worst = std::max(worst, std::abs(car->transform().position().y - (i + 1) * 0.01f - rest));
  }
  EXPECT_LT(worst, 0.03f);
  // Released while the car's Rigidbody, which it was built on, still exists.
  wheels.reset();
}

}  // namespace
}  // namespace bl::test
