#include <gtest/gtest.h>

#include "engine/physics/tests/PhysicsFixture.h"

namespace bl::test {
namespace {

// A car-sized body that slides along x at a steady speed, without gravity.
GameObject* Slider(const std::string& name, float x, float speed, const std::string& tag = "Player") {
  GameObject* go = GameObject::Create(name);
  go->SetTag(tag);
  go->transform().SetPosition({x, 1, 0});
  go->AddComponent<BoxCollider>()->size = {1, 1, 1};
  auto* rb = go->AddComponent<Rigidbody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({speed, 0, 0});
  return go;
}

// Only the crossing's lines, in order, with the stays squeezed to one.
std::vector<std::string> Squeezed(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (auto& l : lines) {
    if (out.empty() || out.back() != l) out.push_back(l);
  }
  return out;
}

TEST_F(PhysicsTest, TriggerEnterStayAndExitFireOncePerCrossing) {
  GameObject* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
  auto* zoneLog = zone->AddComponent<ContactLog>();
  GameObject* car = Slider("Car", -4, 4);
  auto* carLog = car->AddComponent<ContactLog>();
  h.Frame();
  car->GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
  RunFor(2.5);  // 3 m of overlap at 4 m/s: about 37 steps inside
  std::vector<std::string> want{"TriggerEnter Car", "TriggerStay Car", "TriggerExit Car"};
  EXPECT_EQ(Squeezed(zoneLog->lines), want);
  EXPECT_EQ(zoneLog->Count("TriggerEnter Car"), 1);
  EXPECT_EQ(zoneLog->Count("TriggerExit Car"), 1);
  EXPECT_GT(zoneLog->Count("TriggerStay Car"), 30);
  EXPECT_EQ(Squeezed(carLog->lines),
            (std::vector<std::string>{"TriggerEnter Zone", "TriggerStay Zone", "TriggerExit Zone"}));
  // The other side is told which collider it met, so scripts can test its tag.
  EXPECT_TRUE(car->CompareTag("Player"));
}

TEST_F(PhysicsTest, ADisabledTriggerReportsNothingMore) {
  struct Case {
    const char* what;
    float disableAt;  // seconds after start; the car is inside from ~0.75 s to ~1.5 s
  };
  for (Case c : {Case{"before the crossing", 0.1f}, Case{"during the crossing", 1.1f}}) {
    Harness local;
    GameObject* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* car = Slider("Car", -4, 4);
    auto* carLog = car->AddComponent<ContactLog>();
    local.RunFor(c.disableAt);
    size_t before = log->lines.size();
    size_t carBefore = carLog->lines.size();
    zone->GetComponent<BoxCollider>()->SetEnabled(false);
    local.RunFor(2.5);
    EXPECT_EQ(log->lines.size(), before) << c.what;
    EXPECT_EQ(carLog->lines.size(), carBefore) << c.what;  // no Exit on the car's side either
  }
}

TEST_F(PhysicsTest, ATriggerThatDisablesItselfOnEnterFiresOnce) {
  struct Once : Behaviour {
    int enters = 0;
    void OnTriggerEnter(Collider&) override {
      ++enters;
      gameObject()->GetComponent<Collider>()->SetEnabled(false);
    }
  };
  GameObject* zone = Box("Goal", {0, 1, 0}, {2, 2, 2}, true);
  auto* once = zone->AddComponent<Once>();
  auto* log = zone->AddComponent<ContactLog>();
  GameObject* car = Slider("Car", -3, 4);
  auto* carLog = car->AddComponent<ContactLog>();
  RunFor(3.0);
  EXPECT_EQ(once->enters, 1);
  // Behaviours after the one that disabled it hear nothing of it, nor does the car.
  EXPECT_TRUE(log->lines.empty());
  EXPECT_EQ(carLog->Count("TriggerExit Goal"), 0);
}

TEST_F(PhysicsTest, ReactivatingInsideAVolumeStartsANewPair) {
  GameObject* zone = Box("Zone", {0, 1, 0}, {4, 2, 4}, true);
  auto* log = zone->AddComponent<ContactLog>();
  GameObject* car = Slider("Car", 0, 0);
  RunFor(0.2);
  car->SetActive(false);
  RunFor(0.2);
  car->SetActive(true);
  RunFor(0.2);
  EXPECT_EQ(log->Count("TriggerEnter Car"), 2);
  EXPECT_EQ(log->Count("TriggerExit Car"), 0);
}

TEST_F(PhysicsTest, APairNeedsABodyOnOneSide) {
  struct Case {
    const char* other;
    bool body, kinematic, trigger;
    bool fires;
  };
  const Case cases[] = {
      {"static collider", false, false, false, false},
      {"static trigger", false, false, true, false},
      {"kinematic body", true, true, false, true},
      {"dynamic body", true, false, false, true},
      {"trigger on a kinematic body", true, true, true, true},
  };
  for (const Case& c : cases) {
    Harness local;
    GameObject* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* other = Box("Other", {0.5f, 1, 0}, {1, 1, 1}, c.trigger);
    if (c.body) {
      auto* rb = other->AddComponent<Rigidbody>();
      rb->SetUseGravity(false);
      rb->SetKinematic(c.kinematic);
    }
    local.RunFor(0.1);
    EXPECT_EQ(log->Count("TriggerEnter Other"), c.fires ? 1 : 0) << c.other;
  }
}

TEST_F(PhysicsTest, CollisionsReportTheOtherSideWithContactPoints) {
  Ground();
  GameObject* wall = Box("Wall", {3, 1, 0}, {1, 2, 4});
  auto* wallLog = wall->AddComponent<ContactLog>();
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({0, 0.51f, 0});
  car->AddComponent<Rigidbody>()->SetMass(10);
  GameObject* shell = GameObject::Create("Shell", car);
  shell->AddComponent<BoxCollider>()->size = {1, 1, 1};
  auto* carLog = car->AddComponent<ContactLog>();  // on the body's object, not the collider's
  RunFor(0.3);
  car->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  RunFor(1.0);
  ASSERT_EQ(wallLog->Count("CollisionEnter Shell"), 1);
  EXPECT_GE(carLog->Count("CollisionEnter Wall"), 1);
  const Collision* hit = nullptr;
  for (auto& c : carLog->collisions) {
    if (c.gameObject == wall) {
      hit = &c;
      break;
    }
  }
  ASSERT_NE(hit, nullptr);
  ASSERT_GT(hit->contactCount(), 0u);
  const ContactPoint& p = hit->GetContact(0);
  EXPECT_NEAR(p.point.x, 2.5f, 0.05f);                 // on the wall's face
  EXPECT_LT(p.normal.x, -0.9f);                        // pushing the car back
  EXPECT_EQ(p.thisCollider, shell->GetComponent<Collider>());
  EXPECT_LT(hit->relativeVelocity.x, -1.f);  // the wall, seen from the car, comes at it
  EXPECT_EQ(hit->rigidbody, nullptr);
}

// More touching pairs than the world keeps ready: the rest come from the heap and still
// collide, rest and report.
TEST_F(PhysicsTest, MoreContactsThanThePoolHoldsAllCollideAndReport) {
  GameObject* ground = Ground();
  auto* log = ground->AddComponent<ContactLog>();
  std::vector<GameObject*> crates;
  for (int x = 0; x < 16; ++x) {
    for (int z = 0; z < 16; ++z) {
      crates.push_back(Crate("Crate", {x * 2.f - 16.f, 1.f, z * 2.f - 16.f}));
    }
  }
  RunFor(2.0);
  EXPECT_EQ(log->Count("CollisionEnter Crate"), 256);
  for (GameObject* c : crates) ASSERT_NEAR(c->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsTest, CallbacksMayDestroyAndDeactivateWhatTheyTouch) {
  struct Eraser : Behaviour {
    void OnTriggerEnter(Collider& other) override {
      other.gameObject()->SetActive(false);
      Engine::Current().world().Destroy(gameObject());
    }
  };
  GameObject* a = Box("A", {0, 1, 0}, {2, 2, 2}, true);
  a->AddComponent<Eraser>();
  GameObject* b = Box("B", {0, 1, 0}, {2, 2, 2}, true);
  b->AddComponent<Eraser>();
  GameObject* car = Slider("Car", 0, 0);
  auto* log = car->AddComponent<ContactLog>();
  RunFor(0.5);
  EXPECT_FALSE(car->activeSelf());
  EXPECT_LE(log->lines.size(), 1u);  // whichever zone came first; nothing after it
  EXPECT_EQ(PhysicsWorld::Get().colliderCount(), 1u);  // one zone left, inactive car gone
}

}  // namespace
}  // namespace bl::test
