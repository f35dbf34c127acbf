#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/scene/Reflector.h"

namespace bl {

// One point of a route the autopilot drives, in content:
//   {"position": [4, 0, 12], "reverse": true, "speed": 6}
// On reaching a point with `wait` or `press` the autopilot stops there, stands for `wait`
// seconds, then presses the shown button whose path holds `press` (a panel's confirm).
struct RoutePoint {
  glm::vec3 position{0.f};
  bool reverse = false;  // the leg that ends here is driven backwards
  float speed = 0.f;     // km/h at most on that leg (0: the autopilot's cruising speed)
  float radius = 0.f;    // how near counts as reached, m (0: the autopilot's default)
  float wait = 0.f;      // seconds to stand at the point
  std::string press = {};  // a button to press there, by its path or part of it

  void Reflect(Reflector& r) {
    r.field("position", position).field("reverse", reverse);
    r.field("speed", speed).field("radius", radius);
    r.field("wait", wait).field("press", press);
  }
};

}  // namespace bl
