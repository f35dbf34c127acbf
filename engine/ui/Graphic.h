#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/ui/UIDrawList.h"

namespace bl {

class Canvas;

// Base of the widgets that show something (image, raw image, text). A graphic with
// `raycastTarget` takes the pointer where it is drawn, so whatever lies under it (other
// widgets, the 3D scene) does not; decorations that must let taps through clear it. A
// disabled graphic is neither drawn nor hit.
class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  // The root canvas it is drawn on, or null.
  Canvas* canvas() const;

  // Fills the kind-specific part of a draw item (placement and colour are set already).
  virtual void FillDrawItem(UIDrawItem& item) const = 0;

  void Reflect(Reflector& r) override;
  // "color" (a colour), "alpha" (a number).
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;
};

}  // namespace bl
