/*
 * The Animator is looked up anew on each entry. A missing one is skipped silently there, so
 * Reflect queues a load check.
 */
#include "game/props/CarChildMaker.h"

#include "engine/animation/Animator.h"
#include "game/props/PlayerCar.h"

namespace bl {

void CarChildMaker::Reflect(Reflector& r) { CheckAnimatorAbove(r, this, "the platform to start"); }

void CarChildMaker::OnTriggerEnter(Collider& other) {
  if (!IsPlayer(other)) return;
  if (auto* platform = gameObject()->GetComponentInParent<Animator>()) platform->SetEnabled(true);
}

}  // namespace bl
