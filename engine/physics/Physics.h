#pragma once
#include <glm/glm.hpp>

namespace bl {

class Collider;
class GameObject;
class Rigidbody;

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;  // the collider's object
  glm::vec3 point{0.f};
  glm::vec3 normal{0.f};
  float distance = 0.f;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
};

enum class QueryTriggerInteraction { Ignore, Collide };

// Queries of the current engine's physics world. They see every move made by code up to
// the call, not only up to the last physics step.
struct Physics {
  // The first collider along the ray within `maxDistance`; trigger colliders are ignored.
  // A zero direction hits nothing.
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance = 1e6f);
  static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, QueryTriggerInteraction triggers);

  // The same, as the UI's world picking asks it (EventSystem::SetWorldRaycast takes it).
  static bool RaycastObject(glm::vec3 origin, glm::vec3 direction, float maxDistance, GameObject*& object,
                            glm::vec3& point);

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);
};

}  // namespace bl
