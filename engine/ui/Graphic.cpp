/*
 * Passes a graphic's colour and pointer setting through the reflector and gives get and set by
 * name, where "alpha" is just the `a` part of the same `color`.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UILayout.h"

namespace bl {

Canvas* Graphic::canvas() const { return UILayout::RootCanvas(*gameObject()); }

void Graphic::Reflect(Reflector& r) {
  r.field("color", color).field("raycastTarget", raycastTarget);
}

bool Graphic::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "color") {
    out = PropertyValue::FromColor(color);
  } else if (name == "alpha") {
    out = PropertyValue::Float(color.a);
  } else {
    return false;
  }
  return true;
}

bool Graphic::SetProperty(std::string_view name, const PropertyValue& value) {
  // The kind must match the name too: a number sent to "color" returns false and changes nothing.
  if (name == "color" && value.kind == PropertyValue::Kind::Color) {
    color = value.asColor();
  } else if (name == "alpha" && value.kind == PropertyValue::Kind::Float) {
    color.a = value.asFloat();
  } else {
    return false;
  }
  return true;
}

}  // namespace bl
