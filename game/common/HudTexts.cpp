/*
 * Builds the English strings for driving lessons, level titles, speed and parking feedback. The
 * functions keep no state of their own; LessonStep alone looks outside its arguments, at the
 * current key bindings.
 */
#include "game/common/HudTexts.h"

#include <cmath>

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
  // Tested before the Keys case, so an action with no key bound falls back to the button even for
  // a keyboard player.
  if (key.empty() || device == InputDevice::Pointer) return fmt::format("{}: tap the button", what);
  if (device == InputDevice::Keys) return fmt::format("{}: press {}", what, key);
  return fmt::format("{}: press {} or tap the button", what, key);
}

// The number is printed as given, so a caller holding a zero-based index has to add one first.
std::string LevelTitle(const std::string& mode, int number) {
  if (mode == "Career") return fmt::format("Driving school \u00b7 Lesson {}", number);
  return fmt::format("{} \u00b7 Level {}", mode, number);
}

// The sign is dropped and halves round up: -12.5 shows as 13 km/h.
std::string Speed(float kmh) { return fmt::format("{} km/h", static_cast<int>(std::lround(std::abs(kmh)))); }

std::string ParkingHint(Parking what) {
  switch (what) {
    case Parking::WheelsIn: return "All four wheels in";
    case Parking::Straighten: return "Straighten up";
    case Parking::Stop: return "Stop fully";
    case Parking::PullOn: return "Pull forward to the far line";
    case Parking::BackOn: return "Back up to the far line";
  }
  return "";
}

// The angle keeps its sign and the offset loses it: -3.4 and -0.26 read as -3 degrees and 0.3 m.
std::string ParkingScore(float angleDegrees, float offsetMetres) {
  return fmt::format("Angle {}\u00b0 \u00b7 {:.1f} m off centre", static_cast<int>(std::lround(angleDegrees)),
                     std::abs(offsetMetres));
}

}  // namespace bl::HudTexts
