/*
 * Turns key state into answers about actions: whether one is held, newly pressed or let go, given
 * the keys bound to it. The default table supplies both the starting key lists and the text names
 * of actions, so binding other keys leaves the names as they are. The queries read the current
 * lists through keys(), while the name lookups go back to the table.
 */
#include "engine/input/InputBindings.h"

namespace bl {
namespace {

struct Entry {
  Action action;
  std::string_view name;
  std::vector<Key> keys;
};

// Built on the first call, so the shared instance can be constructed at any point of start-up. An
// action without a row would keep its keys through a reset and have no name.
const std::vector<Entry>& Defaults() {
  static const std::vector<Entry> table = {
      {Action::Accelerate, "accelerate", {Key::Up, Key::W}},
      {Action::Brake, "brake", {Key::Down, Key::S}},
      {Action::SteerLeft, "steer_left", {Key::Left, Key::A}},
      {Action::SteerRight, "steer_right", {Key::Right, Key::D}},
      {Action::Handbrake, "handbrake", {Key::LeftShift, Key::H}},
      {Action::Gear, "gear", {Key::G}},
      {Action::Camera, "camera", {Key::C}},
      {Action::Back, "back", {Key::Escape}},
      {Action::Confirm, "confirm", {Key::Enter}},
      {Action::MenuUp, "menu_up", {Key::Up, Key::W}},
      {Action::MenuDown, "menu_down", {Key::Down, Key::S}},
      {Action::MenuLeft, "menu_left", {Key::Left, Key::A}},
      {Action::MenuRight, "menu_right", {Key::Right, Key::D}},
      {Action::MenuNext, "menu_next", {Key::Tab}},
  };
  return table;
}

}  // namespace

InputBindings& InputBindings::current() {
  static InputBindings bindings;
  return bindings;
}

void InputBindings::ResetToDefaults() {
  for (const Entry& e : Defaults()) keys_[Index(e.action)] = e.keys;
}

bool InputBindings::Held(const InputState& in, Action a) const {
  for (Key k : keys(a)) {
    if (in.GetKey(k)) return true;
  }
  return false;
}

bool InputBindings::Down(const InputState& in, Action a) const {
  bool down = false;
  for (Key k : keys(a)) {
    // Held already by another of its keys: not a new press.
    if (in.GetKey(k) && !in.GetKeyDown(k)) return false;
    // No early return on a press, because a later key in the list may turn out to be held already.
    // Two keys pressed in the same frame count as one press.
    down = down || in.GetKeyDown(k);
  }
  return down;
}

// With Up and W both held, letting go of Up alone gives false; the release comes with the last
// key.
bool InputBindings::Released(const InputState& in, Action a) const {
  bool up = false;
  for (Key k : keys(a)) {
    if (in.GetKey(k)) return false;
    up = up || in.GetKeyUp(k);
  }
  return up;
}

std::string InputBindings::KeyLabel(Action a) const {
  // The empty check must come first: front() on an empty vector is undefined.
  return keys(a).empty() ? std::string() : std::string(KeyName(keys(a).front()));
}

std::string_view InputBindings::ActionName(Action a) {
  for (const Entry& e : Defaults()) {
    if (e.action == a) return e.name;
  }
  return "";
}

std::optional<Action> InputBindings::ActionFromName(std::string_view name) {
  for (const Entry& e : Defaults()) {
    if (e.name == name) return e.action;
  }
  return std::nullopt;
}

std::string_view InputBindings::KeyName(Key k) {
  switch (k) {
    case Key::None: return "";
    case Key::Space: return "Space";
    case Key::Enter: return "Enter";
    case Key::Escape: return "Esc";
    case Key::Up: return "Up";
    case Key::Down: return "Down";
    case Key::Left: return "Left";
    case Key::Right: return "Right";
    case Key::W: return "W";
    case Key::A: return "A";
    case Key::S: return "S";
    case Key::D: return "D";
    case Key::Q: return "Q";
    case Key::E: return "E";
    case Key::R: return "R";
    case Key::C: return "C";
    case Key::G: return "G";
    case Key::H: return "H";
    case Key::P: return "P";
    case Key::M: return "M";
    case Key::F5: return "F5";
    case Key::F11: return "F11";
    case Key::Tab: return "Tab";
    case Key::Backspace: return "Backspace";
    case Key::LeftShift: return "Shift";
    // Without a default case, compilers can warn about a key that lacks a label.
    case Key::Count: break;
  }
  return "";
}

}  // namespace bl
