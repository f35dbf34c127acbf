#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Animation;

// The arrow that bobs over the goal: up its own up axis towards Wps[1] at 3 units a second,
// back towards Wps[0] at 1, its clip "Destination Arrow Animation" playing forwards three
// times as fast on the way up and backwards on the way down.
class DestinationArrow : public Behaviour {
 public:
  static constexpr const char* kClipState = "Destination Arrow Animation";
  static constexpr float kArrival = 0.1f;
  static constexpr int kOutSpeed = 3;
  static constexpr int kBackSpeed = -1;

  Ref<Animation> animation;
  int speed = 1;                     // units per second along the arrow's up axis
  std::vector<Ref<GameObject>> Wps;  // the two turning points
  float dist = 0;                    // to the current turning point
  int currentWp = 0;

  void FixedUpdate() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
