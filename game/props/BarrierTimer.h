#pragma once
#include "engine/animation/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Image;

// The on-screen countdown of a barrier. The barrier's own clip calls ShowTimer when it
// closes and ResetTimer when it opens again.
class BarrierTimer : public Behaviour {
 public:
  AnimationClip animationName;  // the countdown, played by its name on timerUI's Animation
  Ref<Image> timerUI;           // the countdown picture
  Ref<Image> timerBg;           // and its background

  void ShowTimer();
  void ResetTimer();
  void Reflect(Reflector& r) override;
};

}  // namespace bl
