/*
 * Ends a crossing from a coroutine started each time the object is enabled: it waits, silences the
 * beeps, swaps the cameras and then frees the player's car.
 */
#include "game/traffic/CrossingRelease.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/traffic/CarHold.h"

namespace bl {

void CrossingRelease::Reflect(Reflector& r) {
  r.field("gameplayCamera", gameplayCamera).field("camera", camera);
  r.field("Pedestrian", Pedestrian);
  r.field("minSeconds", minSeconds, Range::Between(0, 3600));
  r.field("maxSeconds", maxSeconds, Range::Between(0, 3600));
}

void CrossingRelease::OnEnable() { StartCoroutine(WaitForCrossing()); }

Routine CrossingRelease::WaitForCrossing() {
  const double from = Time::time();
  co_await Wait(minSeconds);
  // The limit counts from enabling, the minimum wait included: with 1 and 12, polling lasts at
  // most about 11 s. A missing pedestrian ends the loop at once, and a minimum at or above the
  // maximum skips it.
  while (Pedestrian && Pedestrian->activeInHierarchy() && Time::time() - from < maxSeconds) {
    co_await NextFrame();
  }
  // The crossing's beeps (a looped source beside this one) end as the way is clear.
  if (auto* beeps = gameObject()->GetComponent<AudioSource>()) beeps->Stop();
  if (GameObject* c = camera.get()) c->SetActive(false);
  if (GameObject* c = gameplayCamera.get()) c->SetActive(true);
  if (GameObject* car = Engine::Current().world().FindWithTag("Player")) {
    if (auto* body = car->GetComponentInParent<Rigidbody>()) SetCarHold(*body, CarHold::None);
  }
}

}  // namespace bl
