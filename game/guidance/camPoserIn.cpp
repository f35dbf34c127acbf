/*
 * Flips one light object each time a collider tagged "Player" leaves the zone; other colliders, or
 * an empty dirLight, change nothing.
 */
#include "game/guidance/camPoserIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"

namespace bl {

void camPoserIn::Reflect(Reflector& r) { r.field("dirLight", dirLight); }

void camPoserIn::OnTriggerExit(Collider& other) {
  if (!other.gameObject()->CompareTag("Player") || !dirLight) return;
  dirLight->SetActive(!dirLight->activeInHierarchy());
}

}  // namespace bl
