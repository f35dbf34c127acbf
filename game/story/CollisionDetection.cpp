/*
 * Switches the collision picture, its frame, its caption and its camera together, and runs a brief
 * slow-motion beat. The trigger and both view operations go through SetView, so the parts follow
 * one flag. The beat and OnDisable share slowed_, which records that normal speed is still owed.
 */
#include "game/story/CollisionDetection.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace bl {

void CollisionDetection::Reflect(Reflector& r) {
  r.op("DeactivateCam", this, &CollisionDetection::DeactivateCam)
      .op("ActivateCam", this, &CollisionDetection::ActivateCam)
      .op("SlowMo", this, &CollisionDetection::SlowMo);
}

void CollisionDetection::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) return;
  DeactivateCam();
}

void CollisionDetection::DeactivateCam() { SetView(false); }
void CollisionDetection::ActivateCam() { SetView(true); }

void CollisionDetection::SetView(bool on) {
  World& world = Engine::Current().world();
  // Finds skip inactive objects: the widgets are switched by their components, so their
  // objects stay findable.
  if (GameObject* go = world.FindWithTag("colcamview")) {
    if (auto* c = go->GetComponent<Image>()) c->SetEnabled(on);
  }
  if (GameObject* go = world.FindWithTag("colcamraw")) {
    if (auto* c = go->GetComponent<RawImage>()) c->SetEnabled(on);
  }
  if (GameObject* go = world.FindWithTag("colcamtext")) {
    if (auto* c = go->GetComponent<Text>()) c->SetEnabled(on);
  }
  // The child is reached through its parent rather than by a find, so it can be switched off whole
  // and still be switched on again.
  if (!gameObject()->children().empty()) gameObject()->children().front()->SetActive(on);
}

void CollisionDetection::SlowMo() { StartCoroutine(SlowMoRoutine()); }

void CollisionDetection::OnDisable() {
  // Disabling during the beat restores the speed here. Without slowed_, disabling at other times
  // would overwrite a time scale set elsewhere.
  if (slowed_) {
    slowed_ = false;
    Time::SetTimeScale(1);
  }
}

Routine CollisionDetection::SlowMoRoutine() {
  slowed_ = true;
  Time::SetTimeScale(0.2f);
  // At a fifth of normal speed, 0.2 s of game time lasts about one real second.
  co_await Wait(0.2);
  // Back to normal speed: a near-stopped world would leave the level unplayable.
  Time::SetTimeScale(1);
  slowed_ = false;
}

}  // namespace bl
