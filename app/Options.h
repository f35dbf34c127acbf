#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bl {

// Limits of the command line: a run of at most a billion frames (six months at 60 fps) or
// 10^7 seconds, paths as long as the system takes.
inline constexpr int64_t kMaxFrame = 1'000'000'000;
inline constexpr double kMaxSeconds = 1e7;
inline constexpr size_t kMaxPathBytes = 4096;

// The command line of `bayline`. Each option is one line of the table in Options.cpp: a
// field here plus a line there is all a new option takes.
struct Options {
  std::string dataDir;        // --data-dir DIR
  bool headless = false;      // --headless
  double seconds = 0.0;       // --seconds S (0: until quit)
  int64_t frames = 0;         // --frames N (0: until quit)
  std::string screenshot;     // --screenshot FILE.png
  // A file to write at the end of one frame (frames count from 1, as in input scripts).
  struct AtFrame {
    int64_t frame = 0;
    std::string file;
  };
  std::vector<AtFrame> screenshotsAt;  // --screenshot-at FRAME:FILE.png, repeatable
  std::vector<AtFrame> dumpsAt;        // --dump-state-at FRAME:FILE, repeatable
  std::optional<uint64_t> seed;  // --seed N (else a fresh one each run, logged)
  bool mute = false;          // --mute
  bool offline = false;       // --offline
  std::string ads = "real";   // --ads NAME: how the simulated ad network behaves
  int deviceMemoryMB = 0;     // --device-memory MB: report at most this much memory (0: the machine's)
  int width = 1280;           // --width W
  int height = 720;           // --height H
  std::string scene;          // --scene NAME
  bool fullscreen = false;    // --fullscreen
  int fps = 0;                // --fps N: the frame cap (0: the player's setting)
  std::string quality;        // --quality NAME: low, medium, high or auto for this run
  bool version = false;       // --version
  bool noVsync = false;       // --no-vsync
  bool fixedStep = false;     // --fixed-step
  std::string inputScript;    // --input-script FILE
  std::string replay;         // --replay FILE
  std::string dumpState;      // --dump-state FILE
  bool stats = false;         // --stats
  bool redraw = false;        // --redraw
  int drawEvery = 1;          // --draw-every N

  // The last frame that a --screenshot-at or --dump-state-at asks for (0 when none).
  int64_t lastAtFrame() const;
};

struct ParsedOptions {
  Options options;
  bool help = false;
  std::string error;  // one line, without the program name; empty when the line is good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
// `moreOptions` (lines of other option tables, such as the launch options) go with the list.
std::string OptionsHelp(const std::string& moreOptions = {});

}  // namespace bl
