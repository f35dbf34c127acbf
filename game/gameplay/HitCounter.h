#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Counts the knocks a car takes: contacts that meet it from the side (not the ground it
// rolls on), each struck object at most once a second.
class HitCounter : public Behaviour {
 public:
  int hits = 0;

  void OnCollisionEnter(const Collision& c) override;

 private:
  ObjectId last_{};
  double lastTime_ = -10;
};

}  // namespace bl
