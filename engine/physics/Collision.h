#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace bl {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
  glm::vec3 point{0.f};   // world, midway between the two surfaces
  glm::vec3 normal{0.f};  // world, pointing from the other collider towards this one
  float separation = 0;   // negative while they overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What OnCollisionEnter/Stay/Exit receive: the other side of the contact, seen from the
// receiver. Captured when the contact was found; the pointers are valid during the call.
// An Exit carries no contact points.
struct Collision {
  Collider* collider = nullptr;  // the other collider
  GameObject* gameObject = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other collider's body, if any
  std::vector<ContactPoint> contacts;
  glm::vec3 relativeVelocity{0.f};  // of the other side relative to the receiver
  glm::vec3 impulse{0.f};           // total impulse the step applied at the contacts

  const ContactPoint& GetContact(size_t i) const { return contacts.at(i); }
  size_t contactCount() const { return contacts.size(); }
};

}  // namespace bl
