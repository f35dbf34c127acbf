/*
 * Lets the player's cars drive off when the scene invokes StartEngine, then plays the ignition
 * clip and hides the button.
 */
#include "game/gameplay/StartEngineButton.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Rigidbody.h"

namespace bl {

void StartEngineButton::Reflect(Reflector& r) {
  r.field("player", player).field("ignition", ignition);
  r.op("StartEngine", this, &StartEngineButton::StartEngine);
}

void StartEngineButton::StartEngine() {
  for (GameObject* car : Engine::Current().world().FindGameObjectsWithTag("Player")) {
    if (!car->activeInHierarchy()) continue;
    // This lifts every constraint on the body, including the position freeze the intro camera
    // sets.
    if (auto* body = car->GetComponent<Rigidbody>()) body->SetConstraints(RigidbodyConstraints::None);
  }
  if (player && !ignition.empty()) player->PlayOneShot(ignition);
  gameObject()->SetActive(false);
}

}  // namespace bl
