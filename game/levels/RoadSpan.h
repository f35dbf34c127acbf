#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Stretches the box trigger on its object sideways (along its own x) over the level's
// asphalt, with `margin` to spare past each edge, so that no line along the road goes
// round it: a give-way or crossing zone, a gate's trigger or a checkpoint spans whatever
// road the level puts it on. It only ever widens the box, and leaves one that is not on
// the asphalt (a ferry's deck) as it is. It acts once, when the level first switches it on.
//
//   {"type": "RoadSpan", "margin": 1}
class RoadSpan : public Behaviour {
 public:
  float margin = 1.f;  // m beyond each edge, so a car with its wheels off still meets it

  void Start() override;
  void Reflect(Reflector& r) override;

  bool spanned() const { return spanned_; }

 private:
  bool spanned_ = false;
};

}  // namespace bl
