#include "game/props/StartElevator.h"

#include "engine/animation/Animator.h"
#include "game/props/PlayerCar.h"

namespace bl {

void StartElevator::Reflect(Reflector& r) {
  r.field("clip", clip);
  CheckAnimatorAbove(r, this, "the lift to start");
}

void StartElevator::OnTriggerEnter(Collider& other) {
  if (!IsPlayer(other)) return;
  StartCoroutine(WaitForElevator(other.gameObject()));
}

Routine StartElevator::WaitForElevator(Ref<GameObject> car) {
  co_await Wait(kStartDelay);
  if (auto* lift = gameObject()->GetComponentInParent<Animator>()) lift->SetEnabled(true);
  // The car may have gone in the meantime (a restart); then there is nothing to hold.
  Ref<Rigidbody> body = BodyOf(car.get());
  if (body) body->SetConstraints(kHorizontalFreeze);
  co_await Wait(clip.length() + kSettle);
  if (body) body->SetConstraints(RigidbodyConstraints::None);
  co_await NextFrame();
}

}  // namespace bl
