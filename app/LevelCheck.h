#pragma once
#include <functional>
#include <string>
#include <vector>

namespace bl {

class GameObject;
class Harness;
struct Mode;

// How DriveLevel drives.
struct DriveOptions {
  // Metres to the right of the level's route (negative: left), as far as the asphalt
  // under each point allows with the car's width to spare: a player's line rather than
  // the autopilot's. The goal and the route's last approach stay where they are.
  float offset = 0.f;
  // With an offset: the drive is over, as passed, once the car has set off every one of
  // these lesson zones (paths, as LevelRun::lessons gives them), or has driven beyond the
  // route point after the last of them; the rest of the route proves nothing more.
  std::vector<std::string> lessons;
  std::vector<int> lessonPoints;  // the route point each of `lessons` was set off before
  // Called after every frame of the drive, from the controls coming up to its end.
  std::function<void()> eachFrame;
};

// One level played to its end by the autopilot, headless, as the menu would open it.
struct LevelRun {
  bool cleared = false;
  double seconds = 0;   // game time from the level's start to the level-cleared panel
  std::string problem;  // why it was not cleared
  // The lesson zones (road rules and props: give-way, crossing, halt, gate, lift, signal,
  // checkpoint...) the car set off, by path in the level, in the order it met them, and
  // the route point it was heading for when it met each.
  std::vector<std::string> lessons;
  std::vector<int> lessonPoints;
  // With DriveOptions::lessons: those the drive did not set off.
  std::vector<std::string> skipped;
};

// Opens level `index` of `mode` with garage car `car` in `h` (a fresh in-memory store, the
// level open), waits for its controls, lets the autopilot drive the route the level carries
// and waits for the level-cleared panel, and checks that the progress key and the coins
// moved on as a player's arrival moves them.
LevelRun DriveLevel(Harness& h, const Mode& mode, int index, int car, const DriveOptions& options = {});

// The road rules and props a level teaches with (give-way, crossing, halt, gate, lift,
// signal zone, checkpoint...): the zones a player must not be able to drive round.
bool IsLessonZone(const GameObject& go);

// How far off the route a player's line is tried, at most (the asphalt's edge, or what
// stands on it, comes first).
inline constexpr float kPlayersLineOffset = 4.5f;

// The level driven again along the left and then the right edge of the road (DriveOptions
// ::offset of -/+kPlayersLineOffset), after `centre`, its drive along the route: each
// lesson zone the route met must be met again. One line per fault found ("the lesson at
// \"Give Way Crossing/Give Way Zone\" can be skipped along the left edge of the road"),
// none when every zone holds or the route met none.
std::vector<std::string> LessonsOffTheLine(Harness& h, const Mode& mode, int index, int car, const LevelRun& centre);

}  // namespace bl
