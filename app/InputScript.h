#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace bl {

// Timed input for tests and demos, one step a line; '#' starts a comment:
//
//   10 click 640 360    press at frame 10, release at frame 11
//   20 down 100 200     press and hold; "move" drags, "up" releases
//   30 key Escape       press at frame 30, release at frame 31 (keydown / keyup: one edge)
//   60 dump            after frame 60, the state on standard output (below)
//   90 quit
//
// Frames count from 1 (the first frame of the run). X and Y are pixels from the window's
// top-left corner, as a screenshot shows them.
//
// A dump goes to standard output as a line "dump FRAME BYTES" and then BYTES of JSON, the
// same as --dump-state writes; a test reads it to decide what the next lines say.
struct ScriptStep {
  enum class Action : uint8_t { Down, Move, Up, KeyDown, KeyUp, Quit, Dump };
  int64_t frame = 1;
  Action action = Action::Down;
  glm::vec2 position{0.f};
  Key key = Key::None;
};

struct InputScript {
  static constexpr uint64_t kMaxBytes = 1u << 20;
  static constexpr int64_t kMaxFrame = 1'000'000'000;
  static constexpr float kMaxCoordinate = 16384.f;

  std::vector<ScriptStep> steps;  // in frame order

  // False with `error` ("line 3: ...") on a bad line.
  static bool Parse(const std::string& text, InputScript& out, std::string& error);
  static bool Load(const std::string& path, InputScript& out, std::string& error);
  // The steps of one frame.
  std::vector<ScriptStep> At(int64_t frame) const;
};

// A script read from a stream as it is written (`--input-script -`: standard input), so a
// test can play a journey in one run, choosing each step from the dumps before it. The
// lines come in frame order; a frame is played once the lines say all of its steps: a line
// of a later frame, a dump of that frame, or the end of the stream.
class InputScriptStream {
 public:
  explicit InputScriptStream(std::FILE* in) : in_(in) {}
  // Reads on until every step of `frame` is known; false with `error` on a bad line.
  bool ReadThrough(int64_t frame, std::string& error);
  // The steps of `frame` (read through it first).
  std::vector<ScriptStep> At(int64_t frame) const { return script_.At(frame); }

 private:
  std::FILE* in_;
  InputScript script_;
  int64_t known_ = 0;  // every step of the frames up to this one has been read
  int line_ = 0;
  bool ended_ = false;
};

// Key names as scripts write them ("Escape", "W", "Space", "F5", "F11").
Key KeyByName(const std::string& name);

}  // namespace bl
