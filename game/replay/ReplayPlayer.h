#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "game/replay/Replay.h"

namespace bl {

class Engine;

// Plays a recorded drive again on an engine of its own: the level starts from the state the
// replay holds (progress store, hand-over state, screen, clocks, seed) and each frame gets
// the recorded input and time. Nothing is saved: the engine keeps an in-memory store.
class ReplayPlayer {
 public:
  // "" when `replay` can be played with this game and its content; otherwise one line
  // naming what differs.
  static std::string Check(const Replay& replay, const std::string& contentDir);

  // Sets the current engine up and loads the mode scene; false with a one-line `error`.
  // `storeReady` runs once the replay's saved values are in place, before the scene loads
  // (the app reads the player's settings from them: controls, keys, language).
  bool Begin(Engine& engine, const Replay& replay, std::string& error, const std::function<void()>& storeReady = {});
  // Plays the next recorded frame; false once there is none.
  bool Step(Engine& engine);
  // The next recorded frame, taken; null at the end. Play it with Feed.
  const Replay::Frame* Next();
  // Plays `frame` on `engine`: its events in, `tick` with its seconds; the game held and the
  // widgets deaf around it if an ad held it when it was recorded.
  static void Feed(Engine& engine, const Replay::Frame& frame, const std::function<void(double)>& tick);

  // Goes to `target` (0 = the level's start): forward by playing on, back by making a new
  // engine with `make` and playing again from the start, since the state of a level (its
  // physics, routines and timers) cannot be copied.
  using EngineMaker = std::function<std::unique_ptr<Engine>()>;
  bool Seek(std::unique_ptr<Engine>& engine, size_t target, const EngineMaker& make, std::string& error,
            const std::function<void()>& storeReady = {});

  size_t frame() const { return frame_; }
  size_t frameCount() const { return replay_ ? replay_->frames.size() : 0; }
  bool done() const { return frame_ >= frameCount(); }
  // Real seconds of the frames played so far, and of the whole drive.
  double playedSeconds() const { return played_; }
  double totalSeconds() const { return total_; }

 private:
  const Replay* replay_ = nullptr;
  size_t frame_ = 0;
  double played_ = 0, total_ = 0;
};

}  // namespace bl
