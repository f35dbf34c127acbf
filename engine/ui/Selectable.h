#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

// Tints of a control's graphic by state (multiplied with the graphic's own colour).
struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1.f;

  void Reflect(Reflector& r);
};

// Base of the controls the player presses. A control that is not interactable keeps its
// place under the pointer (its graphic still takes the press, so nothing behind it reacts)
// but ignores it, and is drawn with the disabled tint.
class Selectable : public Behaviour, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  Ref<Graphic> targetGraphic;  // the graphic it tints; the one on its own object if unset
  ColorBlock colors;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  bool isPressed() const { return pressed_; }
  Graphic* graphic() const;
  // The tint for its graphic's current state.
  Color tint() const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  bool pressed_ = false;
};

BL_ENUM_NAMES(Selectable::Transition, {"None", Selectable::Transition::None},
              {"ColorTint", Selectable::Transition::ColorTint});

}  // namespace bl
