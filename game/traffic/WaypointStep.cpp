#include "game/traffic/WaypointStep.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace bl {

void StepTowards(Transform& t, const glm::vec3& target, float speed, float dt) {
  glm::vec3 to = target - t.position();
  if (glm::dot(to, to) < 1e-12f) return;  // already there: no direction to face
  // Straight up or down has no heading of its own: keep the current one.
  glm::vec3 flat(to.x, 0.f, to.z);
  if (glm::dot(flat, flat) < 1e-10f) {
    t.SetPosition(t.position() + glm::normalize(to) * speed * dt);
    return;
  }
  t.LookAt(target);
  t.SetPosition(t.position() + t.forward() * speed * dt);
}

}  // namespace bl
