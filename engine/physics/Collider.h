#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"

namespace bl {

class Rigidbody;
namespace detail {
struct ColliderState;
struct ShapeData;
}  // namespace detail

// A volume of the physics world, in its object's local frame (scaled with the object).
// It takes part while it is enabled and its object is active in hierarchy. A collider
// belongs to the nearest Rigidbody on its object or an ancestor and moves with it;
// without one it is static (code may still move it: small moves carry the things on it,
// jumps teleport).
//
// A solid collider pushes back and reports OnCollisionEnter/Stay/Exit; a trigger
// (`isTrigger`) only reports OnTriggerEnter/Stay/Exit. Either needs a rigid body on at
// least one side of the pair. Reports go, after the physics step, to every behaviour
// (enabled or not) on the objects of both colliders and of their rigid bodies.
//
// Disabling or deactivating: a collider that is disabled, deactivated or destroyed
// leaves the world at once and ends its pairs silently. It reports nothing more, and the
// other side gets no Exit for it. Enabled again inside a volume, it starts a new pair
// and reports Enter on the next step.
class Collider : public Behaviour {
 public:
  ~Collider() override;

  bool isTrigger = false;
  glm::vec3 center{0.f};  // of the shape, in the object's local frame
  float friction = 0.6f;
  float bounciness = 0.f;

  // The body it moves with, or null while it is static (or not in the world).
  Rigidbody* attachedRigidbody() const;
  // Taking part in the physics world now.
  bool inWorld() const;
  // World-space box around it (a point at its position while it is out of the world).
  void GetBounds(glm::vec3& min, glm::vec3& max) const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  // The shape at the object's world scale (used by the physics world). Fields may be
  // written at any time; the next step rebuilds the shape when its key changes.
  virtual void BuildShape(const glm::vec3& scale, detail::ShapeData& out) const = 0;
  virtual void GeometryKey(std::array<float, 10>& key) const = 0;
  // Half size of the shape's box in the unscaled local frame (centre of mass weights).
  virtual glm::vec3 LocalHalfExtents() const = 0;

 private:
  friend class PhysicsWorld;
  detail::ColliderState* state_ = nullptr;
};

}  // namespace bl
