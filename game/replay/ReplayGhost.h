#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/replay/Replay.h"

namespace bl {

// The best drive of a level already cleared, shown as a see-through copy of the player's
// car that follows the drive's recorded track, time for time from the level's start. It is
// only drawn: no collider, no body, no tag, so it never touches the player's physics nor
// anything that looks for the player's car.
class ReplayGhost : public Behaviour {
 public:
  static constexpr float kAlpha = 0.45f;

  // Whether ghosts show (the pause panel's switch; saved as "Ghost", shown unless it is 0).
  static bool Enabled();
  static void SetEnabled(bool on);
  // Shows `best` behind the car tagged "Player" of the running level, from now on; null
  // when there is no car to copy.
  static ReplayGhost* Spawn(const Replay& best);

  void Update() override;
  // Where the ghost is `seconds` after the level's start (the track between its samples).
  Replay::Pose PoseAt(double seconds) const;

 private:
  std::vector<Replay::Pose> track_;
  double start_ = 0;
};

}  // namespace bl
