/*
 * Tracks whether a control is held down and derives its tint from that and from whether it can be
 * used. The tint is worked out anew on each call, so a change of `interactable` shows without
 * further steps.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"

namespace bl {

void ColorBlock::Reflect(Reflector& r) {
  r.field("normalColor", normalColor)
      .field("pressedColor", pressedColor)
      .field("disabledColor", disabledColor)
      .field("colorMultiplier", colorMultiplier, Range::Between(0, 5));
}

Graphic* Selectable::graphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject()->GetComponent<Graphic>();
}

Color Selectable::tint() const {
  if (transition == Transition::None) return Color::White();
  // Disabled wins over pressed. The multiplier scales alpha too and the result is not clamped:
  // alpha 0.502 at multiplier 2 gives 1.004.
  Color c = !IsInteractable() ? colors.disabledColor
            : pressed_        ? colors.pressedColor
                              : colors.normalColor;
  float m = colors.colorMultiplier;
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (IsInteractable()) pressed_ = true;
}

// Clears without asking IsInteractable, so a control switched off while held does not stay
// pressed.
void Selectable::OnPointerUp(const PointerEventData&) { pressed_ = false; }

void Selectable::OnDisable() { pressed_ = false; }

void Selectable::Reflect(Reflector& r) {
  r.field("interactable", interactable)
      .field("transition", transition)
      .field("targetGraphic", targetGraphic)
      .field("colors", colors);
}

}  // namespace bl
