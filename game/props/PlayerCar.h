#pragma once
#include "engine/core/GameObject.h"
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

// Holding the car: rotation always stays free.
inline constexpr RigidbodyConstraints kHorizontalFreeze =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;

}  // namespace bl
