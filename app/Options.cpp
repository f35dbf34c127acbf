/*
 * Turns the words of the command line into Options, or into one line saying what is wrong. A
 * single table drives both parsing and the help text: each row pairs a name with a setter, a
 * closure that checks the value and stores it through a pointer to member. ParseWords finds the
 * row for each word and runs its setter, stopping at the first mistake, and tests combinations of
 * options once all words are read. ParseOptions wraps it to make the message printable.
 */
#include <cmath>
#include "app/Options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>

#include "app/PrefsTool.h"
#include "engine/core/Log.h"
#include "services/SimulatedAdNetwork.h"

namespace bl {
namespace {

using Setter = std::function<std::string(Options&, const std::string&)>;  // "" or what is wrong

// The setter returns the rest of a sentence, which ParseWords puts after the option's name, so its
// messages start with a verb: "--scene needs a non-empty value".
struct OptionDef {
  const char* name;
  // Does two jobs: the placeholder printed in the help, and the sign that ParseWords must find a
  // value.
  const char* value;  // nullptr for a flag
  std::string help;
  Setter set;
};

// Can only switch on, so repeating a flag changes nothing. The value is ignored; ParseWords has
// already refused one.
Setter Flag(bool Options::*f) {
  return [f](Options& o, const std::string&) { o.*f = true; return std::string(); };
}
// What a path given on the command line must be when it already exists.
enum class PathKind { Any, Directory, OutputFile, InputFile };

// "" or what is wrong with `v` as a path: too long, or something else than it should be
// where it exists (writing to a FIFO or a device would block or fill the disk).
std::string CheckPath(const std::string& v, PathKind kind) {
  if (v.size() > kMaxPathBytes) return fmt::format("takes a path of at most {} bytes, not {}", kMaxPathBytes, v.size());
  struct stat st {};
  // A path that cannot be looked up is an error only for input; an output file or folder may be
  // yet to be made. Any skips the lookup altogether, so errno in the message is always from stat.
  if (kind == PathKind::Any || ::stat(v.c_str(), &st) != 0) {
    return kind == PathKind::InputFile ? fmt::format("cannot read '{}' ({})", v, std::strerror(errno)) : "";
  }
  if (kind == PathKind::Directory && !S_ISDIR(st.st_mode)) return fmt::format("'{}' is not a directory", v);
  // Output may go to /dev/null; never to a FIFO, which would wait for a reader.
  const bool ok = S_ISREG(st.st_mode) || (kind == PathKind::OutputFile && S_ISCHR(st.st_mode));
  if (kind != PathKind::Directory && !ok) return fmt::format("'{}' is not a regular file", v);
  return "";
}

// The field is written only after every check has passed, and a repeated option overwrites the
// earlier value. The .png test is on the exact letters: "shot.PNG" is refused.
Setter Text(std::string Options::*f, PathKind kind = PathKind::Any, bool pngOnly = false) {
  return [f, kind, pngOnly](Options& o, const std::string& v) {
    if (v.empty()) return std::string("needs a non-empty value");
    if (pngOnly && (v.size() < 4 || v.compare(v.size() - 4, 4, ".png") != 0)) {
      return std::string("must name a .png file");
    }
    if (std::string bad = CheckPath(v, kind); !bad.empty()) return bad;
    o.*f = v;
    return std::string();
  };
}
// A script file, or "-": standard input, read as it is written.
Setter InputScriptPath() {
  // The file setter is built once and copied into the closure. Only the bare "-" goes round it; a
  // file of that name can still be given as "./-".
  const Setter file = Text(&Options::inputScript, PathKind::InputFile);
  return [file](Options& o, const std::string& v) {
    if (v != "-") return file(o, v);
    o.inputScript = v;
    return std::string();
  };
}
// Parses into 64 bits and checks the range before narrowing to T, so lo and hi must both fit T.
// The whole text has to be the number: "12x", "+5", " 5" and values too large for 64 bits are all
// refused.
template <class T>
Setter Whole(T Options::*f, int64_t lo, int64_t hi) {
  return [f, lo, hi](Options& o, const std::string& v) {
    int64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < lo || n > hi) {
      return fmt::format("expects a whole number from {} to {}, not '{}'", lo, hi, v);
    }
    o.*f = static_cast<T>(n);
    return std::string();
  };
}
// FRAME:FILE, one more entry of a repeatable option.
Setter AtFrame(std::vector<Options::AtFrame> Options::*f, bool pngOnly) {
  // The first colon splits the value, so the file name may hold more of them: "120:a:b.json" is
  // frame 120 and file "a:b.json".
  return [f, pngOnly](Options& o, const std::string& v) {
    auto colon = v.find(':');
    int64_t n = 0;
    // Without a colon the scan runs to the end of the text, because adding npos to the pointer
    // would be invalid.
    auto [end, ec] = std::from_chars(v.data(), v.data() + (colon == std::string::npos ? v.size() : colon), n);
    // The missing colon is tested first, which keeps the pointer sum after it valid. "120:" fails
    // on the last test, having no file name, and ":a.png" fails for want of a number.
    if (colon == std::string::npos || ec != std::errc() || end != v.data() + colon || n < 1 || n > kMaxFrame ||
        colon + 1 == v.size()) {
      return fmt::format("expects FRAME:FILE with a frame from 1 to {}, not '{}'", kMaxFrame, v);
    }
    std::string file = v.substr(colon + 1);
    if (pngOnly && (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0)) {
      return std::string("must name a .png file");
    }
    if (std::string bad = CheckPath(file, PathKind::OutputFile); !bad.empty()) return bad;
    (o.*f).push_back({n, file});
    return std::string();
  };
}
Setter Seconds(double Options::*f) {
  return [f](Options& o, const std::string& v) {
    // Plain decimals only: strtod would also take "0x10", "1e3", "inf" and "nan".
    double s = 0;
    // The empty test must come first, since front() and back() need a character. "1.5" and "10"
    // pass; ".5", "5." and "1.2.3" do not.
    bool plain = !v.empty() && v.find_first_not_of("0123456789.") == std::string::npos &&
                 std::count(v.begin(), v.end(), '.') <= 1 && v.front() != '.' && v.back() != '.';
#ifdef __EMSCRIPTEN__
    // Its libc++ has no from_chars for doubles; on a plain decimal strtod reads the same.
    char* stop = nullptr;
    s = plain ? std::strtod(v.c_str(), &stop) : 0.0;
    // The pointer is set only when strtod ran, so plain is tested before it is compared.
    const bool read = plain && stop == v.c_str() + v.size();
#else
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), s, std::chars_format::fixed);
    const bool read = ec == std::errc() && end == v.data() + v.size();
#endif
    // Zero in any spelling, such as "0.000", is refused here, as is a string of digits too large
    // for a double.
    if (!plain || !read || !(s > 0.0) || s > kMaxSeconds) {
      return fmt::format("expects a number of seconds above 0 and up to {}, not '{}'", kMaxSeconds, v);
    }
    o.*f = s;
    return std::string();
  };
}
// The choices in the message come from the profiles themselves, so a new profile is accepted and
// listed without a change here.
Setter AdNetwork() {
  return [](Options& o, const std::string& v) {
    if (!AdNetworkProfile::Find(v)) {
      std::string names;
      for (const AdNetworkProfile& p : AdNetworkProfile::All()) names += (names.empty() ? "" : ", ") + p.name;
      return fmt::format("expects one of {}, not '{}'", names, v);
    }
    o.ads = v;
    return std::string();
  };
}
// The default mark goes by the name "real", not by the value Options starts with; changing one
// does not change the other.
std::string AdsHelp() {
  std::string s = "how the simulated ad network behaves:";
  for (const AdNetworkProfile& p : AdNetworkProfile::All()) s += " " + p.name + (p.name == "real" ? " (default)" : "");
  return s + " (--offline: no ads at all)";
}
// Reads unsigned 64 bits, where Whole would stop at half that range. A minus sign is refused, not
// wrapped round to a large number.
Setter Seed() {
  return [](Options& o, const std::string& v) {
    uint64_t n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size()) {
      return fmt::format("expects a whole number from 0 to {}, not '{}'", UINT64_MAX, v);
    }
    o.seed = n;
    return std::string();
  };
}

Setter Quality() {
  return [](Options& o, const std::string& v) {
    if (v != "low" && v != "medium" && v != "high" && v != "auto") {
      return fmt::format("expects low, medium, high or auto, not '{}'", v);
    }
    o.quality = v;
    return std::string();
  };
}

// Built on the first call and kept until exit, so ParseWords may hold pointers to its rows. The
// order of the rows is the order of the help.
const std::vector<OptionDef>& Table() {
  static const std::vector<OptionDef> defs = {
      {"--data-dir", "DIR", "keep saves and the analytics log in DIR (default $XDG_DATA_HOME/bayline)",
       Text(&Options::dataDir, PathKind::Directory)},
      {"--headless", nullptr, "no window and no sound; fixed 1/60 s frames, as fast as it can", Flag(&Options::headless)},
      {"--seconds", "S", "stop after S seconds", Seconds(&Options::seconds)},
      {"--frames", "N", "stop after N frames", Whole(&Options::frames, 1, kMaxFrame)},
      {"--screenshot", "FILE.png", "save the last frame of the run (with --frames N: frame N) as a PNG",
       Text(&Options::screenshot, PathKind::OutputFile, true)},
      {"--screenshot-at", "FRAME:FILE.png", "save frame FRAME as a PNG (repeatable; without --frames or --seconds the run lasts that long)",
       AtFrame(&Options::screenshotsAt, true)},
      {"--seed", "N", "seed of the random numbers, to replay a run (--stats prints the seed of each run)", Seed()},
      {"--mute", nullptr, "no sound", Flag(&Options::mute)},
      {"--offline", nullptr, "report the network as unreachable", Flag(&Options::offline)},
      {"--ads", "NAME", AdsHelp(), AdNetwork()},
      {"--device-memory", "MB", "pretend the device has at most MB of memory (1024 or less: no ads)",
       Whole(&Options::deviceMemoryMB, 1, 1 << 30)},
      {"--width", "W", "window width in screen points (headless: pixels)", Whole(&Options::width, 320, 16384)},
      {"--height", "H", "window height", Whole(&Options::height, 180, 16384)},
      {"--scene", "NAME", "open this scene directly (a build-list name, or a file under content/scenes)",
       Text(&Options::scene)},
      {"--fullscreen", nullptr, "start full screen (F11 toggles)", Flag(&Options::fullscreen)},
      {"--fps", "N", "frame cap, frames per second (default: the settings' frame cap, 60)", Whole(&Options::fps, 1, 1000)},
      {"--quality", "NAME", "graphics quality of this run: low, medium, high or auto (default: the settings')",
       Quality()},
      {"--no-vsync", nullptr, "do not wait for the display's refresh (the frame cap still holds)",
       Flag(&Options::noVsync)},
      {"--fixed-step", nullptr, "advance every frame by exactly 1/60 s, as headless runs do",
       Flag(&Options::fixedStep)},
      {"--input-script", "FILE", "play timed input from FILE (lines of: FRAME click|down|move|up X Y, "
       "FRAME key|keydown|keyup NAME, FRAME dump, FRAME quit; X Y in pixels from the top-left); "
       "'-' reads them from standard input as they come, in frame order, each dump answered on standard output",
       InputScriptPath()},
      {"--replay", "FILE", "watch a recorded drive (the data folder's replays/, or a shared .blr file); "
       "in a window: Space pause, Up/Down speed, Left/Right 5 s back or on, R from the start, C camera, "
       "E keep a copy, Escape quit", Text(&Options::replay, PathKind::InputFile)},
      {"--dump-state", "FILE", "write the game state at the end of the run to FILE as JSON", Text(&Options::dumpState, PathKind::OutputFile)},
      {"--dump-state-at", "FRAME:FILE", "write the game state after frame FRAME to FILE (repeatable)",
       AtFrame(&Options::dumpsAt, false)},
      {"--stats", nullptr, "print frame and memory figures at the end of the run", Flag(&Options::stats)},
      {"--redraw", nullptr, "draw every frame, even one that looks like the last (to measure drawing)",
       Flag(&Options::redraw)},
      {"--draw-every", "N", "in a window, draw (and pace) one frame in N and every frame a picture is taken of; "
       "the game runs the same, with --fixed-step quicker than it can draw (replays, tests)",
       Whole(&Options::drawEvery, 1, 1000)},
  };
  return defs;
}
}  // namespace

namespace {
// Reads from left to right and returns at the first mistake, with the options before it already
// set. Help and version return at once too, so in "--help --bogus" the second word is never looked
// at, while "--bogus --help" is an error.
ParsedOptions ParseWords(const std::vector<std::string>& args) {
  ParsedOptions out;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out.help = true;
      return out;
    }
    if (arg == "--version") {
      out.options.version = true;
      return out;
    }
    std::string value;
    bool inlineValue = false;
    // Only words starting with "--" are split, at the first equals sign: "--data-dir=a=b" gives
    // the value "a=b". An empty value, as in "--seconds=", still counts as given and is left for
    // the setter to refuse.
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    const OptionDef* def = nullptr;
    // Names must match in full; there are no abbreviations. "--help=x" ends up here as well, since
    // help was compared before the split, and is reported as unknown.
    for (const OptionDef& s : Table()) {
      if (arg == s.name) def = &s;
    }
    if (!def) {
      out.error = arg.rfind("-", 0) == 0 ? fmt::format("unknown option '{}'", arg)
                                         : fmt::format("unexpected argument '{}'", arg);
      return out;
    }
    if (!def->value) {
      if (inlineValue) {
        out.error = fmt::format("{} takes no value", def->name);
        return out;
      }
    } else if (!inlineValue) {
      if (i + 1 >= args.size()) {
        out.error = fmt::format("{} needs a value ({})", def->name, def->value);
        return out;
      }
      // The next word is taken as it stands, even if it begins with a dash, which is what lets
      // "--input-script -" work. Advancing i keeps the loop from reading it again as an option.
      value = args[++i];
    }
    if (std::string why = def->set(out.options, value); !why.empty()) {
      out.error = fmt::format("{} {}", def->name, why);
      return out;
    }
  }
  // These tests wait until here because options may come in any order; the first conflict found is
  // the one reported. Seconds become frames at 60 a second, rounded up: 0.5 s ends at frame 30,
  // and 0.51 s, which is 30.6 frames, at 31. Taking off 1e-6 first keeps a tiny rounding error in
  // the product from adding a frame.
  const Options& o = out.options;
  if (o.headless && !o.screenshot.empty()) {
    out.error = "--screenshot needs a window; it cannot be used with --headless";
  } else if (o.headless && !o.screenshotsAt.empty()) {
    out.error = "--screenshot-at needs a window; it cannot be used with --headless";
  } else if (o.frames > 0 && o.lastAtFrame() > o.frames) {
    // The last frame itself is allowed: with --frames 100, a dump at frame 100 passes and one at
    // 101 is refused.
    out.error = fmt::format("--frames {} ends the run before frame {} of --screenshot-at or --dump-state-at",
                            o.frames, o.lastAtFrame());
  } else if (o.headless && o.seconds > 0 && o.lastAtFrame() > static_cast<int64_t>(std::ceil(o.seconds * 60 - 1e-6))) {
    // Headless frames are 1/60 s each: the frame the run ends at is known.
    out.error = fmt::format("--seconds {} ends the run at frame {}, before frame {} of --dump-state-at", o.seconds,
                            static_cast<int64_t>(std::ceil(o.seconds * 60 - 1e-6)), o.lastAtFrame());
  } else if (o.headless && o.drawEvery > 1) {
    out.error = "--draw-every needs a window; it cannot be used with --headless";
  } else if (o.headless && o.fullscreen) {
    out.error = "--fullscreen needs a window; it cannot be used with --headless";
  }
  return out;
}

}  // namespace

// Cleaning the message here covers every way out of ParseWords.
ParsedOptions ParseOptions(const std::vector<std::string>& args) {
  ParsedOptions out = ParseWords(args);
  // Messages quote what was typed, which may hold any byte: they still print as one line.
  out.error = OneLine(out.error);
  return out;
}

// Entries stay in the order they were typed, so both lists are searched in full. Frames count from
// 1, so the 0 returned for empty lists never exceeds a limit.
int64_t Options::lastAtFrame() const {
  int64_t last = 0;
  for (const auto* list : {&screenshotsAt, &dumpsAt}) {
    for (const AtFrame& a : *list) last = std::max(last, a.frame);
  }
  return last;
}

// The extra options are added as they come, so the caller's text must bring its own indent, column
// and line ends.
std::string OptionsHelp(const std::string& moreOptions) {
  std::string s =
      "Usage: bayline [OPTIONS]\n"
      "       bayline prefs list | get KEY | set KEY VALUE [--string]\n"
      "       bayline check-content   load all content and drive every level with the autopilot\n\n"
      "A 3D car-parking and driving-school game.\n\nOptions:\n";
  for (const OptionDef& def : Table()) {
    std::string left = def.value ? fmt::format("{} {}", def.name, def.value) : def.name;
    // At 23 characters one space still separates the name from its help; at 24 they would touch.
    // The empty string padded to 24 then indents the help on its own line.
    if (left.size() >= 24) {  // too wide for the column: the help goes under it
      s += fmt::format("  {}\n  {:<24}{}\n", left, "", def.help);
    } else {
      s += fmt::format("  {:<24}{}\n", left, def.help);
    }
  }
  s += moreOptions;
  // Added by hand, since ParseWords handles version and help itself and the table has no rows for
  // them.
  s += fmt::format("  {:<24}{}\n", "--version", "print the version and exit");
  s += fmt::format("  {:<24}{}\n", "-h, --help", "show this help");
  s += "\nKeys: arrows or WASD drive, Left Shift or H handbrake, G gear, Escape pause/back, F5 reload the level from disk, F11 full screen.\n";
  s += "\nExit status: 0 done, 1 the game could not start, 2 a mistake on the command line.\n\n";
  s += PrefsToolUsage();
  return s;
}

}  // namespace bl
