#include "game/traffic/StopLine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "packages/vehicle/AutopilotRoute.h"

namespace bl {
namespace {

// The level's route: the nearest one found going up from the line.
AutopilotRoute* FindRoute(GameObject* from) {
  for (GameObject* g = from->parent(); g; g = g->parent()) {
    if (auto* r = g->GetComponentInChildren<AutopilotRoute>(true)) return r;
  }
  return nullptr;
}

}  // namespace

void StopLine::Reflect(Reflector& r) {
  r.field("light", light).field("signal", signal).field("reach", reach, Range::Above(0, 100));
}

void StopLine::Start() {
  GameObject* green = signal.get();
  if (TrafficLight* l = light.get(); !green && l && l->lights.size() >= 3)
    green = l->lights[2].get();
  AutopilotRoute* route = FindRoute(gameObject());
  if (!green || !route || route->points.empty()) return;
  // In the route's own frame, flat on the ground.
  glm::vec3 at = route->transform().InverseTransformPoint(transform().position());
  auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
  // The leg that passes nearest: from the start (the first point's leg begins where the
  // car starts, which the route does not hold, so only legs between points count).
  int bestLeg = -1;
  float bestDist = reach, bestT = 0.f;
  for (size_t i = 1; i < route->points.size(); ++i) {
    glm::vec2 a = flat(route->points[i - 1].position), b = flat(route->points[i].position);
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 < 1e-6f) continue;
    float t = std::clamp(glm::dot(flat(at) - a, ab) / len2, 0.f, 1.f);
    float d = glm::length(a + ab * t - flat(at));
    if (d < bestDist) {
      bestDist = d;
      bestLeg = static_cast<int>(i);
      bestT = t;
    }
  }
  if (bestLeg < 0) return;
  const RoutePoint& before = route->points[static_cast<size_t>(bestLeg) - 1];
  const RoutePoint& after = route->points[static_cast<size_t>(bestLeg)];
  RoutePoint stop = after;  // the leg's direction and speed
  stop.position = before.position + (after.position - before.position) * bestT;
  stop.radius = 0.f;
  stop.wait = 0.f;
  stop.press.clear();
  stop.waitFor = green;
  // The car's middle waits a car's half length short of the line.
  glm::vec3 dir = after.position - before.position;
  float len = glm::length(dir);
  if (len > 1e-3f) stop.position -= dir / len * std::min(2.2f, bestT * len);
  route->points.insert(route->points.begin() + bestLeg, stop);
  added_ = true;
}

}  // namespace bl
