/*
 * Stretches one named texture over a part of the screen given in fractions, and lets other code
 * read and set its colour by name. Pixels are worked out at each draw, so a resize needs no
 * notice.
 */
#include "engine/render/ScreenOverlay.h"

#include "engine/core/Reflector.h"
#include "engine/render/Screen.h"

namespace bl {

void ScreenOverlay::OnDrawOverlay() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // At 1280 x 720 a rect of (0, 0.5, 1, 0.5) gives x 0, y 360, width 1280, height 360.
  Overlay::DrawTexture({rect.x * w, rect.y * h, rect.z * w, rect.w * h}, texture, depth, color);
}

void ScreenOverlay::Reflect(Reflector& r) {
  r.field("texture", texture).field("color", color).field("rect", rect, Range::Between(-100, 100)).field("depth", depth, Range::Between(-1000, 1000));
}

bool ScreenOverlay::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "color") out = PropertyValue::FromColor(color);
  else if (name == "alpha") out = PropertyValue::Float(color.a);
  else return false;
  return true;
}

bool ScreenOverlay::SetProperty(std::string_view name, const PropertyValue& v) {
  using K = PropertyValue::Kind;
  if (name == "color" && v.kind == K::Color) color = v.asColor();
  else if (name == "alpha" && v.kind == K::Float) color.a = v.asFloat();
  else return false;
  return true;
}

}  // namespace bl
