#pragma once

#include <cstddef>

namespace bl {

// What one scene or prefab load may build.
constexpr size_t kMaxRigidbodiesPerLoad = 512;
constexpr size_t kMaxCollidersPerLoad = 4096;

// Registers Rigidbody and the colliders with the component registry. Idempotent.
void RegisterPhysicsComponents();

}  // namespace bl
