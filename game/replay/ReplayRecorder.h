#pragma once
#include <functional>
#include <optional>
#include <string>

#include "game/replay/Replay.h"

namespace bl {

class Engine;

// Records every drive of a level. When a mode scene is about to wake it gives the level a
// generator of its own (seeded from the engine's, so levels still differ run to run) and
// notes how the level starts; then, frame by frame, what the frame's real time and input
// were. A drive ends a few seconds after its level-cleared panel opens, or when its scene
// goes; the finished
// replay goes to the sink (the replay library). One per engine (an engine extension).
class ReplayRecorder {
 public:
  explicit ReplayRecorder(Engine& engine) : engine_(engine) {}

  // Starts watching the engine's scene loads. The app calls it once for a played game;
  // replays being watched are not recorded again.
  void Install();
  using Sink = std::function<void(const Replay&)>;
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  // Where a level's best drive is found: its ghost drives beside the player from the
  // level's first frame (ReplayGhost).
  using BestSource = std::function<std::optional<Replay>(const std::string& mode, int levelIndex)>;
  void SetBestSource(BestSource source) { best_ = std::move(source); }
  // Who drives this run (Replay::autopilot): the autopilot's drives are replayed by it.
  void SetAutopilot(int who) { autopilot_ = who; }

  // After every frame, with the seconds the engine was ticked with.
  void AfterFrame(double seconds);
  // Ends the drive being recorded (the game is quitting).
  void Finish();

  bool recording() const { return current_.has_value(); }
  // The drive finished last, if any.
  const Replay* last() const { return last_ ? &*last_ : nullptr; }

  // Called from the scene manager before a scene's objects wake.
  void OnSceneActivating(const std::string& scene);

 private:
  void SampleTrack();
  void End();

  Engine& engine_;
  Sink sink_;
  BestSource best_;
  int autopilot_ = 0;
  std::optional<Replay> current_;
  std::optional<Replay> last_;
  double startTime_ = 0;  // game time when the drive started
  double nextSample_ = 0;
  double clearedAt_ = 0;
  static constexpr double kAfterClear = 6.0;  // seconds of the level-cleared panel kept
  int scene_ = 0;  // handle of the recorded level's scene
  bool started_ = false;  // the first frame of the level has run
};

}  // namespace bl
