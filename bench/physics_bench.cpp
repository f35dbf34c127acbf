// Physics cost of a level-sized scene: the player's car, ten traffic cars, a hundred
// static props and twenty trigger zones.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleComponents.h"

namespace {

using namespace bl;

// A traffic car: a kinematic body with a trigger in front of it, moved round a loop by
// code every frame, as the path followers move them.
class LoopDriver : public Behaviour {
 public:
  glm::vec3 centre{0.f};
  float radius = 20.f, speed = 9.f, angle = 0.f;
  void Update() override {
    angle += speed / radius * Time::deltaTime();
    glm::vec3 p = centre + radius * glm::vec3(std::sin(angle), 0.f, std::cos(angle));
    transform().SetPosition(p);
    transform().SetEulerAngles({0.f, glm::degrees(angle) + 90.f, 0.f});
  }
};

// A zone that notes who comes and goes, as level scripts do.
class ZoneScript : public Behaviour {
 public:
  int events = 0;
  void OnTriggerEnter(Collider& c) override { events += c.CompareTag("Player"); }
  void OnTriggerExit(Collider& c) override { events += c.CompareTag("Player"); }
};

GameObject* Box(const char* name, glm::vec3 at, glm::vec3 size, bool trigger = false,
                GameObject* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(at);
  auto* box = go->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return go;
}

GameObject* Car(const char* name, glm::vec3 at) {
  GameObject* car = GameObject::Create(name);
  car->transform().SetPosition(at);
  car->AddComponent<Rigidbody>()->SetMass(1300.f);
  auto* body = car->AddComponent<BoxCollider>();
  body->size = {1.8f, 1.25f, 4.2f};
  body->center = {0.f, 0.875f, 0.f};
  return car;
}

struct Level {
  Harness h;
  CarController* player = nullptr;

  Level() {
    Log::SetConsoleEnabled(false);
    RegisterVehicleComponents();
    Box("Ground", {0, -0.5f, 0}, {400, 1, 400});
    // 100 props: kerbs, bollards, parked cars, walls in a grid around the lot.
    for (int i = 0; i < 100; ++i) {
      float x = -90.f + 18.f * (i % 10), z = -90.f + 18.f * (i / 10);
      if (i % 4 == 0) {
        GameObject* post = GameObject::Create("Bollard");
        post->transform().SetPosition({x, 0.5f, z});
        post->AddComponent<CapsuleCollider>()->height = 1.f;
      } else {
        Box("Prop", {x, 0.75f, z}, {1.8f + (i % 3), 1.5f, 4.2f});
      }
    }
    // 20 zones along the player's circle and elsewhere.
    for (int i = 0; i < 20; ++i) {
      float a = i * 0.314f;
      GameObject* zone = Box("Zone", {12.f * std::sin(a), 1, 12.f * std::cos(a)}, {3, 2, 3}, true);
      zone->AddComponent<ZoneScript>();
    }
    for (int i = 0; i < 10; ++i) {
      GameObject* car = Car("Traffic", {0, 0, 0});
      car->GetComponent<Rigidbody>()->SetKinematic(true);
      Box("Bumper Zone", {0, 0.75f, 4}, {2, 1.5f, 4}, true, car);
      auto* loop = car->AddComponent<LoopDriver>();
      loop->centre = {-60.f + 12.f * i, 0.f, 60.f};
      loop->radius = 5.f + i;
      loop->angle = 0.6f * i;
    }
    GameObject* car = Car("Player", {0, 0, -12});
    car->SetTag("Player");
    player = car->AddComponent<CarController>();
    h.RunFor(1.0);
    // Round and round at full lock: through the zones, never still.
    player->Press(ControlKind::Throttle, true);
    player->Press(ControlKind::Right, true);
    h.RunFor(3.0);
  }
};

void BM_PhysicsStepOfALevel(benchmark::State& state) {
  Level level;
  PhysicsWorld& world = PhysicsWorld::Get();
  for (auto _ : state) {
    level.h.world().RunFixedUpdates();  // the car sets its wheels, as before every step
    world.Step(TimeState::kFixedDeltaTime);
  }
  state.counters["bodies"] = static_cast<double>(world.bodyCount());
  state.counters["colliders"] = static_cast<double>(world.colliderCount());
  state.counters["touching"] = static_cast<double>(world.touchingPairCount());
}
BENCHMARK(BM_PhysicsStepOfALevel)->Unit(benchmark::kMicrosecond);

void BM_FullFrameOfALevel(benchmark::State& state) {
  Level level;
  for (auto _ : state) level.h.Frame();
  state.counters["fps_equiv"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FullFrameOfALevel)->Unit(benchmark::kMicrosecond);

void BM_RaycastInALevel(benchmark::State& state) {
  Level level;
  RaycastHit hit;
  float a = 0.f;
  for (auto _ : state) {
    a += 0.01f;
    benchmark::DoNotOptimize(
        Physics::Raycast({0, 1, 0}, {std::sin(a), 0.f, std::cos(a)}, hit, 20.f));
  }
}
BENCHMARK(BM_RaycastInALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
