/*
 * Static entry points that forward gravity and ray queries to the current engine's PhysicsWorld
 * and hold no state themselves. The shorter Raycast fills in Ignore for triggers, and
 * RaycastObject goes through it.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace bl {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance) {
  return Raycast(origin, direction, hit, maxDistance, QueryTriggerInteraction::Ignore);
}

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                      float maxDistance, QueryTriggerInteraction triggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, triggers);
}

bool Physics::RaycastObject(glm::vec3 origin, glm::vec3 direction, float maxDistance, GameObject*& object,
                             glm::vec3& point) {
  RaycastHit hit;
  // On a miss `object` and `point` keep what the caller had in them, so read them only after true.
  if (!Raycast(origin, direction, hit, maxDistance)) return false;
  object = hit.gameObject;
  point = hit.point;
  return true;
}

glm::vec3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }
void Physics::SetGravity(const glm::vec3& g) { PhysicsWorld::Get().SetGravity(g); }

}  // namespace bl
