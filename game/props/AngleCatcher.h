#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// A debugging aid left on some props: notes the heading it started with and logs every
// collision.
class AngleCatcher : public Behaviour {
 public:
  float startAngle = 0;  // degrees about the world up axis

  void Start() override;
  void OnCollisionEnter(const Collision& collision) override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
