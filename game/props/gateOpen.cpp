/*
 * Plays the gate's animation when the player enters, freezes the car's position and schedules
 * Unfreeze. held_ carries the body from the entry to the release.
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
  // OnTriggerEnter passes this same name to Invoke, so the two strings must stay equal.
  r.op("Unfreeze", this, &gateOpen::Unfreeze);
  if (r.reading()) {
    // Checked once the gate reference is resolved: without the state the arm never moves.
    ReadContext& ctx = r.context();
    ctx.fieldPath.emplace_back("Gate");
    std::string where = ctx.Where();
    ctx.fieldPath.pop_back();
    ctx.checks.push_back([this, where]() -> std::string {
      if (!Gate) return {};
      auto* anim = Gate->GetComponent<Animator>();
      if (anim && anim->HasState("gate anim")) return {};
      return where + ": '" + Gate->name() + "' has no Animator with a state \"gate anim\"";
    });
  }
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
  // Each entry schedules its own release and cancels none: with entries at 0 s and 0.6 s, the
  // release at 1.5 s already frees the car and the one at 2.1 s changes nothing.
  Invoke("Unfreeze", kHoldSeconds);
}

void gateOpen::Unfreeze() {
  if (held_) held_->SetConstraints(RigidbodyConstraints::None);
}

}  // namespace bl
