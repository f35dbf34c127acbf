/*
 * Recycles passing cars through a delayed coroutine. Start and each accepted arrival launch a
 * ReleaseCar of their own, so several waits can overlap, each switching on at most one car.
 */
#include "game/traffic/CarDisabler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"

namespace bl {

void CarDisabler::Reflect(Reflector& r) {
  r.field("cars", cars).field("startingPos", startingPos, Range::Between(-100000, 100000));
  r.count("cars", cars.size(), Range::AtLeast(1));
}

void CarDisabler::Start() { StartCoroutine(ReleaseCar()); }

void CarDisabler::OnTriggerEnter(Collider& other) {
  GameObject* car = other.gameObject();
  // A car with several colliders reaches the end once.
  if (!car->CompareTag("passingcar") || !car->activeInHierarchy()) return;
  car->SetActive(false);
  car->transform().SetLocalPosition(startingPos);
  StartCoroutine(ReleaseCar());
}

Routine CarDisabler::ReleaseCar() {
  Random& random = Engine::Current().random();
  // The integer range leaves out its upper end, so Range(3, 7) yields 3 to 6.
  co_await Wait(random.Range(kMinDelay, kMaxDelay + 1));
  if (!cars.empty()) {
    // An empty slot in the pool uses up this turn without sending a car.
    if (GameObject* car = cars[random.Range(0, static_cast<int>(cars.size()))].get()) {
      car->SetActive(true);
    }
  }
  co_await NextFrame();
}

}  // namespace bl
