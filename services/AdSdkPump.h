#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// Gives the ad SDK its share of each frame on the main thread: the events it queued for
// the main thread run in this Update, in the frame after they were raised.
class AdSdkPump final : public Behaviour {
 public:
  void Update() override;
  // The SDK lives outside the game: it answers while a full-screen ad pauses the game.
  bool runsWhileGamePaused() const override { return true; }
};

}  // namespace bl
