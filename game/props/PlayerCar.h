#pragma once
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace bl {

// The props react to the player's car only; its tag sits on the collider's own object.
inline bool IsPlayer(const Collider& c) { return c.gameObject()->CompareTag("Player"); }

// The body a prop holds: on the collider's object or its nearest ancestor that has one.
inline Rigidbody* BodyOf(GameObject* go) {
  return go ? go->GetComponentInParent<Rigidbody>() : nullptr;
}
inline Rigidbody* BodyOf(const Collider& c) { return BodyOf(c.gameObject()); }

// Content check for a trigger that starts the Animator on its object or an ancestor: one
// missing would leave the platform standing still with nothing said.
inline void CheckAnimatorAbove(Reflector& r, Component* self, const char* what) {
  r.later(nullptr, [self, what]() -> std::string {
    if (self->gameObject()->GetComponentInParent<Animator>()) return {};
    return std::string("no Animator on this object or above it for ") + what;
  });
}

// Holding the car: rotation always stays free.
inline constexpr RigidbodyConstraints kHorizontalFreeze =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;

}  // namespace bl
