/*
 * Lets the player's car through a gate. Start clears the wall; a player's entry plays the arm's
 * state, freezes the car's position and schedules Unfreeze by the name Reflect registers. held_
 * carries the body from the trigger to that later call.
 */
#include "game/props/gateOpen.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/props/PlayerCar.h"

namespace bl {

void gateOpen::Reflect(Reflector& r) {
  r.field("Gate", Gate).field("wall", wall);
  r.op("Unfreeze", this, &gateOpen::Unfreeze);
  // Without the state the arm never moves.
  r.later("Gate", [this]() -> std::string {
    if (!Gate) return {};
    auto* anim = Gate->GetComponent<Animator>();
    if (anim && anim->HasState("gate anim")) return {};
    return Unknown(ValueText(Gate->name()), "an object whose Animator has a state \"gate anim\"");
  });
}

void gateOpen::Start() {
  if (wall) wall->SetActive(false);
}

void gateOpen::OnTriggerEnter(Collider& other) {
  if (!IsPlayer(other)) return;
  if (Gate) {
    if (auto* anim = Gate->GetComponent<Animator>()) anim->Play("gate anim");
  }
  if (Rigidbody* body = BodyOf(other)) {
    held_ = body;
    body->SetConstraints(RigidbodyConstraints::FreezePosition);
  }
  // Entries don't cancel earlier releases: a car back in at 0.6 s is still freed at 1.5 s.
  Invoke("Unfreeze", kHoldSeconds);
}

void gateOpen::Unfreeze() {
  if (held_) held_->SetConstraints(RigidbodyConstraints::None);
}

}  // namespace bl
