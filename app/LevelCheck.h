#pragma once
#include <string>

namespace bl {

class Harness;
struct Mode;

// One level played to its end by the autopilot, headless, as the menu would open it.
struct LevelRun {
  bool cleared = false;
  double seconds = 0;   // game time from the level's start to the level-cleared panel
  std::string problem;  // why it was not cleared
};

// Opens level `index` of `mode` with garage car `car` in `h` (a fresh in-memory store, the
// level open), waits for its controls, lets the autopilot drive the route the level carries
// and waits for the level-cleared panel, and checks that the progress key and the coins
// moved on as a player's arrival moves them.
LevelRun DriveLevel(Harness& h, const Mode& mode, int index, int car);

}  // namespace bl
