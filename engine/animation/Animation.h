#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationPlayer.h"

namespace bl {

class Animation;

// One clip of an Animation: how far it has played and how fast. `speed` may be negative:
// the clip then plays backwards, from its end when it is started.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const AnimationClip& clip() const { return clip_; }
  float length() const { return clip_.length(); }
  bool enabled() const { return enabled_; }  // playing

  float speed = 1;
  float weight = 0;
  WrapMode wrapMode = WrapMode::Once;
  double time = 0;  // seconds played; the clip's own time follows from the wrap mode

  float normalizedTime() const;

 private:
  friend class Animation;
  std::string name_;
  AnimationClip clip_;
  bool enabled_ = false;
  bool fresh_ = false;  // started and not yet advanced: events at its start are due
  uint64_t startFrame_ = ~uint64_t(0);
  float fadeTarget_ = 1;
  float fadeRate_ = 0;  // weight per second; 0 when not fading
  uint64_t fadeFrame_ = ~uint64_t(0);
};

// Plays clips on its object and the objects below it. Each clip has a state by the
// clip's name; Play stops the others, CrossFade blends into one over a time. Play on a
// clip that is already playing does not rewind it. With `playAutomatically`, the default
// clip plays every time the component is enabled.
//
//   {"type": "Animation", "clip": "gate_open", "clips": ["gate_close"],
//    "playAutomatically": false}
class Animation : public AnimationPlayer {
 public:
  AnimationClip clip;  // the default clip (else the first of `clips`)
  std::vector<AnimationClip> clips;
  bool playAutomatically = true;

  // The default clip; false when there is none.
  bool Play();
  // False (and a log line) when there is no clip of that name.
  bool Play(const std::string& name);
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  void Stop();
  void Stop(const std::string& name);
  bool isPlaying() const;
  bool IsPlaying(const std::string& name) const;
  // Null when there is no clip of that name.
  AnimationState* GetState(std::string_view name);
  AnimationState* operator[](std::string_view name) { return GetState(name); }
  // Adds a clip under its own name (or `name`); replaces a clip of that name.
  void AddClip(const AnimationClip& c, std::string name = {});
  int GetClipCount() const;
  // Writes the current pose at once, without advancing.
  void Sample();

  void OnEnable() override;
  void Reflect(Reflector& r) override;
  void Advance(float dt, uint64_t frame) override;

 private:
  void CrossFadeDefault(std::string name);  // for content: the default fade
  void SyncStates();
  void Start(AnimationState& s);
  void Halt(AnimationState& s);
  const AnimationClip& DefaultClip() const;

  std::vector<std::unique_ptr<AnimationState>> states_;
  std::vector<PendingEvent> events_;
};

}  // namespace bl
