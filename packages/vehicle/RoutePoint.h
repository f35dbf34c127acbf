#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"

namespace bl {

// One point of a route the autopilot drives, in content:
//   {"position": [4, 0, 12], "reverse": true, "speed": 6}
// On reaching a point with `wait` or `press` the autopilot stops there, stands for `wait`
// seconds, then presses the shown button whose path holds `press` (a panel's confirm).
// A point with `waitFor` is a signal, as a careful learner keeps it: the car slows near
// it, stops short of it while that object is not active (a light's green lamp) and goes
// on once it is: {"position": [0, 0, 30], "waitFor": "Junction/Light/Green"}.
struct RoutePoint {
  glm::vec3 position{0.f};
  bool reverse = false;  // the leg that ends here is driven backwards
  float speed = 0.f;     // km/h at most on that leg (0: the autopilot's cruising speed)
  float radius = 0.f;    // how near counts as reached, m (0: the autopilot's default)
  float wait = 0.f;      // seconds to stand at the point
  std::string press = {};  // a button to press there, by its path or part of it
  Ref<GameObject> waitFor{};  // the car stops short of this point while it is not active

  void Reflect(Reflector& r) {
    r.field("position", position).field("reverse", reverse);
    r.field("speed", speed).field("radius", radius);
    r.field("wait", wait).field("press", press).field("waitFor", waitFor);
  }
};

}  // namespace bl
