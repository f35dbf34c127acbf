#pragma once

namespace bl {

// Registers Rigidbody and the colliders with the component registry. Idempotent.
void RegisterPhysicsComponents();

}  // namespace bl
