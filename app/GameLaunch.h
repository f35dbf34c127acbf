#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Autopilot;
class Engine;

// The launch options that open a level straight away or play the game by itself:
//   --mode NAME --level N [--car C]   open a mode scene as the menu does (N from 1)
//   --level-file PATH                 play one level file (mode by the catalogue, or --mode)
//   --autoplay                        the autopilot drives; without --mode it plays
//                                     through the menu and on from level to level
//   --autodrive                       the autopilot only drives: menus and panels are
//                                     left to the player (or an input script)
//   --exit-on-cleared                 exit 0 once a level is cleared, 1 if the run's
//                                     time limit comes first
struct LaunchOptions {
  std::string mode;
  int level = 0;  // as the player counts, from 1
  bool levelGiven = false;
  std::string levelFile;  // --level-file: played as level `level` of `mode`
  int car = 0;
  bool autoplay = false;
  bool autodrive = false;
  bool exitOnCleared = false;
};

// Takes the launch options out of `args` (leaving the others for the app's own parser).
// False with a one-line `error` when one is malformed.
bool TakeLaunchOptions(std::vector<std::string>& args, LaunchOptions& out, std::string& error);
// Checks the mode and level against the mode catalogue of the engine's content folder and
// places a --level-file; false with a one-line `error`.
bool CheckLaunchOptions(LaunchOptions& out, std::string& error);
// --level-file: finds the mode and level the file is, or makes it stand in for `level` of
// `mode`. False with `error` when it cannot be placed.
bool PlaceLevelFile(LaunchOptions& out, std::string& error);
std::string LaunchOptionsHelp();

// Sets the hand-over state and opens the chosen mode scene (or leaves the start scene to
// the app when no mode is given), and installs the AutoplayDirector when autoplay or
// exit-on-cleared is asked for. False with `error` when the choice is out of range or
// the scene does not load. Call after the engine and content are set up, instead of
// opening the first scene, when `mode` is set; otherwise after the first scene opened.
bool ApplyLaunch(const LaunchOptions& launch, Engine& engine, std::string& error);

// Plays the game as a player would, for demos and smoke runs. Lives across scene loads.
// In a mode scene it lets the autopilot drive the level once its controls are up, and
// once the level-cleared panel has offered its buttons it presses "Next". In the menu
// it clicks its way to the first open "Career" level. Full-screen ads it closes as a player
// would: an interstitial once it can be closed, a rewarded video once it has paid. With `exitOnCleared` it asks the
// engine to quit at the first cleared level instead. Without `menus` it only drives, and
// every button press is left to the player.
class AutoplayDirector : public Behaviour {
 public:
  bool drive = true;
  bool menus = true;
  bool exitOnCleared = false;

  static inline Ref<AutoplayDirector> instance;
  // 0 once a level has been cleared, 1 until then: the exit code of an exit-on-cleared run.
  static int exitCode();
  int levelsCleared() const { return cleared_; }

  void Update() override;
  // It plays for the player, who closes a full-screen ad while it pauses the game.
  bool runsWhileGamePaused() const override { return true; }
  bool CloseAd();

 private:
  void DriveLevel();
  void PlayMenu();
  bool ClickByOp(const std::string& op, const std::string& pathHint, double minGap);

  Ref<Autopilot> pilot_;
  int scene_ = -1;          // handle of the scene the state below belongs to
  bool clearedSeen_ = false;
  bool leaving_ = false;  // "Next" or "Home" pressed in this scene
  double clearedAt_ = 0, lastClick_ = -100, lastAdClose_ = -100;
  int menuStep_ = 0;
  int cleared_ = 0;
};

}  // namespace bl
