/*
 * Moves an object round a list of points, one decision per frame: step towards the target, or,
 * once within `minDist`, only choose the next one. Arrival therefore costs a frame without
 * movement.
 */
#include "game/traffic/MyWaypointSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "game/traffic/WaypointStep.h"

namespace bl {

void MyWaypointSystem::Reflect(Reflector& r) {
  r.field("Waypoints", Waypoints).field("num", num);
  // Arriving needs some room: a step can overshoot the point itself.
  r.field("minDist", minDist, Range::Above(0, 100));
  r.field("speed", speed, Range::Between(0, 100)).field("rand", rand).field("go", go);
  r.index("num", num, Waypoints.size(), "Waypoints");
}

void MyWaypointSystem::Update() {
  const int count = static_cast<int>(Waypoints.size());
  // An empty list, an index outside it or an unset point leaves the mover where it is.
  if (num < 0 || num >= count || !Waypoints[num]) return;
  const glm::vec3 to = Waypoints[num]->transform().position();
  const float dist = glm::distance(transform().position(), to);
  if (!go) return;
  if (dist > minDist) {
    StepTowards(transform(), to, speed, Time::deltaTime());
  } else if (rand) {
    num = Engine::Current().random().Range(0, count);
  } else {
    // Wraps at the end: with 4 points, 3 is followed by 0.
    num = num + 1 == count ? 0 : num + 1;
  }
}

}  // namespace bl
