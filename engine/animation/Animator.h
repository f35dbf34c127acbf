#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationPlayer.h"

namespace bl {

// A named state of an Animator: a clip played at a speed (negative plays it backwards,
// from its end). When a clip that does not loop has run out, the state holds its last
// pose, or moves on to `next` over `transition` seconds if one is named.
struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1;
  std::string next;
  float transition = 0;
  void Reflect(Reflector& r);
};

// A state machine of clips, driven by state name:
//
//   {"type": "Animator", "defaultState": "idle",
//    "states": [{"name": "idle", "clip": "driver_idle"},
//               {"name": "waving", "clip": "driver_wave", "speed": 1.5, "next": "idle"}]}
//
// Its enabled flag starts and stops it: enabling it starts the default state (or the
// state Play named while it was off) from its beginning; disabling it stops it where it
// is and forgets the state. Play of the state already playing does not restart it.
class Animator : public AnimationPlayer {
 public:
  std::vector<AnimatorState> states;
  std::string defaultState;  // "" = the first state
  float speed = 1;           // multiplies every state's speed

  // Switches at once. False (and a log line) when there is no such state.
  bool Play(const std::string& state);
  // Switches at once to `normalizedTime` (0 to 1) of the state, even the current one.
  bool Play(const std::string& state, float normalizedTime);
  // Blends from the current state into `state` over `seconds`.
  bool CrossFade(const std::string& state, float seconds);

  bool HasState(std::string_view name) const;
  AnimatorState* GetState(std::string_view name);
  // The state playing (the one being blended into, during a cross-fade); "" when none.
  const std::string& currentState() const;
  bool IsInTransition() const { return next_.state >= 0; }
  // Time of the current state as a share of its clip (above 1 once a held clip is over).
  float normalizedTime() const;
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
  void Advance(float dt, uint64_t frame) override;

 private:
  struct Run {
    int state = -1;
    double time = 0;
    bool fresh = false;
    uint64_t startFrame = ~uint64_t(0);
  };
  int IndexOf(std::string_view name) const;
  Run Begin(int state, double normalizedTime) const;
  void Step(Run& run, float dt, uint64_t frame, float weight);
  bool Ended(const Run& run) const;
  WrapMode WrapOf(int state) const;
  bool PlayState(const std::string& state);  // content's Play

  Run current_, next_;
  float fadeElapsed_ = 0, fadeLength_ = 0;
  uint64_t fadeFrame_ = ~uint64_t(0);
  std::vector<PendingEvent> events_;
};

}  // namespace bl
