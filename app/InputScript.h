#pragma once
#include <cstdint>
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
//   90 quit
//
// Frames count from 1 (the first frame of the run). X and Y are pixels from the window's
// top-left corner, as a screenshot shows them.
struct ScriptStep {
  enum class Action : uint8_t { Down, Move, Up, KeyDown, KeyUp, Quit };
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

// Key names as scripts write them ("Escape", "W", "Space", "F5", "F11").
Key KeyByName(const std::string& name);

}  // namespace bl
