#include "game/common/HudTexts.h"

#include <fmt/format.h>

namespace bl::HudTexts {

std::string ActionLabel(Action action) {
  switch (action) {
    case Action::Accelerate: return "Accelerate";
    case Action::Brake: return "Brake";
    case Action::SteerLeft: return "Steer left";
    case Action::SteerRight: return "Steer right";
    case Action::Handbrake: return "Handbrake";
    case Action::Gear: return "Change gear";
    case Action::Camera: return "Change camera";
    case Action::Back: return "Pause";
    default: return "";
  }
}

std::string LessonStep(Action action, InputDevice device) {
  const std::string key = InputBindings::current().KeyLabel(action);
  const std::string what = ActionLabel(action);
  if (key.empty() || device == InputDevice::Pointer) return fmt::format("{}: tap the button", what);
  if (device == InputDevice::Keys) return fmt::format("{}: press {}", what, key);
  return fmt::format("{}: press {} or tap the button", what, key);
}

}  // namespace bl::HudTexts
