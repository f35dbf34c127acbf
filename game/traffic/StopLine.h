#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/traffic/TrafficLight.h"

namespace bl {

// The line a car stops at before a traffic light. Lights hold nobody, so the level's
// autopilot route learns the rule from here: at start the line adds a point to the route
// (where the route passes it) at which the autopilot waits until the light's green lamp
// shows. Routes that pass more than `reach` metres away are left alone. A line with no
// light of its own (under a car park barrier) waits for its `signal` object instead.
//
//   {"name": "Stop Line", "position": [1.75, 0, 13.6],
//    "components": [{"type": "StopLine", "light": "Junction/Traffic Light"}]}
class StopLine : public Behaviour {
 public:
  Ref<TrafficLight> light;
  Ref<GameObject> signal;  // shown while the way is clear; taken before `light`
  float reach = 4.f;

  void Start() override;
  void Reflect(Reflector& r) override;

  bool added() const { return added_; }

 private:
  bool added_ = false;
};

}  // namespace bl
