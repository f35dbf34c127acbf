#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Animation;

// Sets how fast the "giftbox" clip of its object's Animation plays, each time it is shown.
class AnimationHandler : public Behaviour {
 public:
  float animSpeed = 1;  // 1 is the clip's own speed

  void OnEnable() override;
  void Reflect(Reflector& r) override;

 private:
  Ref<Animation> anim_;
};

}  // namespace bl
