#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace bl {

class Component;
class Engine;
class GameObject;

// What a scripted moment asks of the player, told to whoever plays for one (the autopilot,
// the autoplay director, tests), so they act as a person would: keep off the controls while
// a cut-scene plays, and press the control that a tutorial points at or a ringing phone
// offers. Every cue belongs to a component and drops by itself once that component is gone,
// so a scene unload never leaves one behind. One board per engine.
class PlayerCues {
 public:
  explicit PlayerCues(Engine&) {}
  static PlayerCues& current();

  // The player is not to drive now: a cut-scene plays, or a lesson asks for one press at a
  // time (pressing what is asked still goes on).
  void BeginWait(Component& owner, std::string why);
  void EndWait(Component& owner);
  bool waiting() const;
  std::string waitReason() const;  // the oldest live wait's reason, "" when none

  // The widget the game wants pressed next (a tap: press and release on it). One per owner.
  void AskPress(Component& owner, GameObject* widget);
  void ClearPress(Component& owner);
  // The oldest live request whose widget is shown; null when there is none.
  GameObject* pressWanted() const;

 private:
  struct Cue {
    Ref<Component> owner;
    Ref<GameObject> widget;  // empty for a wait
    std::string why;
  };
  void Drop(Component& owner, bool press);
  std::vector<Cue> waits_, presses_;
};

}  // namespace bl
