/*
 * Turns timed input text into steps sorted by frame and answers which steps fall on a given frame.
 * A whole file is read and parsed at once, while the stream form feeds the same parser one line at
 * a time and stops as soon as the wanted frame is settled. For the stream, the caller reads
 * through a frame before asking for its steps; both kinds of script share one lookup.
 */
#include "app/InputScript.h"

#include <algorithm>
#include <sstream>

#include <fmt/format.h>

#include "engine/scene/SceneLoader.h"

namespace bl {

// Names match exactly, case included, so "escape" gives Key::None, which the parser reports as an
// unknown key.
Key KeyByName(const std::string& name) {
  static const std::pair<const char*, Key> names[] = {
      {"Space", Key::Space}, {"Enter", Key::Enter}, {"Escape", Key::Escape}, {"Up", Key::Up},
      {"Down", Key::Down},   {"Left", Key::Left},   {"Right", Key::Right},   {"W", Key::W},
      {"A", Key::A},         {"S", Key::S},         {"D", Key::D},           {"Q", Key::Q},
      {"E", Key::E},         {"R", Key::R},         {"C", Key::C},           {"G", Key::G},
      {"H", Key::H},         {"P", Key::P},         {"M", Key::M},           {"F5", Key::F5}, {"F11", Key::F11},
      {"Tab", Key::Tab},     {"Backspace", Key::Backspace}, {"Shift", Key::LeftShift}};
  for (auto& [n, k] : names) {
    if (name == n) return k;
  }
  return Key::None;
}

// Clears `out` first and stops at the first bad line, so after a failure `out` holds just the
// steps read before it.
bool InputScript::Parse(const std::string& text, InputScript& out, std::string& error) {
  out.steps.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream in(line);
    std::string action;
    int64_t frame = 0;
    // No number could be read: a second stream over the same line tells a blank or comment line,
    // which is skipped, from stray words, which are an error.
    if (!(in >> frame)) {
      std::string rest;
      if (std::istringstream(line) >> rest) return fail("a step starts with its frame number");
      continue;  // blank
    }
    if (frame < 1 || frame > kMaxFrame) return fail(fmt::format("frame {} is out of range (limit: from 1 to {})", frame, kMaxFrame));
    if (!(in >> action)) return fail("the frame number needs an action after it");
    ScriptStep s;
    s.frame = frame;
    using A = ScriptStep::Action;
    if (action == "click" || action == "down" || action == "move" || action == "up") {
      float x = 0, y = 0;
      if (!(in >> x >> y)) return fail(action + " needs X and Y");
      if (!(x >= 0 && x <= kMaxCoordinate && y >= 0 && y <= kMaxCoordinate)) {
        return fail(fmt::format("{} {} is off any window (limit: from 0 to {})", x, y, kMaxCoordinate));
      }
      s.position = {x, y};
      s.action = action == "move" ? A::Move : action == "up" ? A::Up : A::Down;
      out.steps.push_back(s);
      if (action == "click") {
        // `s` is reused for the release, so it keeps the position of the press.
        s.frame = frame + 1;
        s.action = A::Up;
        out.steps.push_back(s);
      }
    } else if (action == "key" || action == "keydown" || action == "keyup") {
      std::string name;
      if (!(in >> name)) return fail(action + " needs a key name");
      s.key = KeyByName(name);
      if (s.key == Key::None) return fail("unknown key '" + name + "'");
      s.action = action == "keyup" ? A::KeyUp : A::KeyDown;
      out.steps.push_back(s);
      if (action == "key") {
        s.frame = frame + 1;
        s.action = A::KeyUp;
        out.steps.push_back(s);
      }
    } else if (action == "quit" || action == "dump") {
      s.action = action == "quit" ? A::Quit : A::Dump;
      out.steps.push_back(s);
    } else {
      return fail("unknown action '" + action + "'");
    }
    std::string extra;
    if (in >> extra) return fail("unexpected '" + extra + "'");
  }
  // Releases are pushed right after their press, so "10 click" then "10 key W" gives frames 10,
  // 11, 10, 11 until sorted. The stable sort keeps steps of one frame in written order.
  std::stable_sort(out.steps.begin(), out.steps.end(),
                   [](const ScriptStep& a, const ScriptStep& b) { return a.frame < b.frame; });
  return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
  // A regular file of bounded size: /dev/zero or a FIFO would be read for ever.
  std::string text;
  if (!SceneLoader::ReadText(path, text, error, kMaxBytes)) return false;
  if (!Parse(text, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

// Scans the whole list rather than searching by order, because the stream's list need not be
// sorted.
std::vector<ScriptStep> InputScript::At(int64_t frame) const {
  std::vector<ScriptStep> out;
  for (const ScriptStep& s : steps) {
    if (s.frame == frame) out.push_back(s);
  }
  return out;
}

// Blocks on the stream until a line settles `frame`. After "20 down" known_ is 19, so asking for
// frame 20 reads on; after "20 dump" it is 20 and the loop ends.
bool InputScriptStream::ReadThrough(int64_t frame, std::string& error) {
  while (!ended_ && known_ < frame) {
    std::string text;
    int c = 0;
    while ((c = std::fgetc(in_)) != EOF && c != '\n') {
      if (text.size() >= InputScript::kMaxBytes) {
        error = fmt::format("line {}: longer than {} bytes", line_ + 1, InputScript::kMaxBytes);
        return false;
      }
      text += static_cast<char>(c);
    }
    if (c == EOF) {
      ended_ = true;
      // A last line without a newline still gets parsed.
      if (text.empty()) break;
    }
    ++line_;
    InputScript one;
    if (!InputScript::Parse(text, one, error)) {
      error = fmt::format("line {}{}", line_, error.substr(error.find(':')));
      return false;
    }
    if (one.steps.empty()) continue;  // a blank line or a comment
    const ScriptStep& first = one.steps.front();
    if (first.frame <= known_) {
      error = fmt::format("line {}: frame {} has been played already (the lines come in frame order)", line_, first.frame);
      return false;
    }
    script_.steps.insert(script_.steps.end(), one.steps.begin(), one.steps.end());
    // A step of frame F says nothing more may come before F; a dump ends its own frame.
    known_ = first.action == ScriptStep::Action::Dump ? first.frame : first.frame - 1;
  }
  // One past the limit, since a click at the last allowed frame releases on the frame after it.
  if (ended_) known_ = InputScript::kMaxFrame + 1;
  return true;
}

}  // namespace bl
