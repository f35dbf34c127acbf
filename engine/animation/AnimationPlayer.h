#pragma once
#include <cstdint>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/PoseWriter.h"
#include "engine/core/Behaviour.h"

namespace bl {

// Where a clip stands after `time` seconds of playing under `mode`.
float WrapClipTime(WrapMode mode, double time, float length);

// The events passed moving the running time of a clip from `prev` to `now` (either
// direction), in the order they are met. `includeStart` also takes an event exactly at
// `prev` (the first step of a clip that has just started).
void CrossedClipEvents(const ClipData& clip, WrapMode mode, double prev, double now,
                       bool includeStart, std::vector<const ClipEvent*>& out);

// Base of the components that play clips (Animation, Animator): they advance in the
// motion step of the frame while enabled and active, after tweens made earlier in the
// frame, and call the clips' events once the frame's pose is written. The engine's
// animation system (one per engine) is made when the first player is enabled.
class AnimationPlayer : public Behaviour {
 public:
  // Clip time runs on real time instead of game time (menus shown while paused).
  bool useUnscaledTime = false;

  void OnEnable() override;
  void OnDisable() override;

  // The motion step of this frame.
  virtual void Advance(float dt, uint64_t frame) = 0;

 protected:
  struct PendingEvent {
    const ClipEvent* event;
    AnimationClip clip;  // keeps the event alive
  };
  static uint64_t CurrentFrame();
  // Calls the events gathered this frame, stopping if this player goes meanwhile.
  void FireEvents(std::vector<PendingEvent>& events);

  PoseWriter pose_;
};

}  // namespace bl
