#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

enum class ControlKind : uint8_t { Throttle, Brake, Left, Right, Handbrake };
BL_ENUM_NAMES(ControlKind, {"Throttle", ControlKind::Throttle}, {"Brake", ControlKind::Brake},
              {"Left", ControlKind::Left}, {"Right", ControlKind::Right},
              {"Handbrake", ControlKind::Handbrake});

// An on-screen driving control (throttle, brake, left, right, handbrake) on a widget.
// `pressing` is what the car reads: the control is held while it is set. A finger on the
// widget sets it until the last finger lifts; the keyboard, game scripts and the
// autopilot may set and clear it too. Leaving the screen (disabled, deactivated) lets go.
class ControlButton : public Behaviour, public PointerHandler {
 public:
  ControlKind kind = ControlKind::Throttle;
  bool pressing = false;

  // The control of a kind that a car uses when it names none: the first one, preferring
  // those on screen. Null when the scene has none.
  static ControlButton* Find(ControlKind kind);

  void Press() { pressing = true; }
  void Release();

  void OnAttached() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;

 private:
  std::vector<int> pointers_;  // fingers holding it
};

}  // namespace bl
