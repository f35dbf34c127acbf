/*
 * Copies an image's settings into its draw item and exposes them to content and to access by
 * property name. Writes through SetFillAmount or the "fillAmount" property share one clamp, so
 * drawing reads the stored fill as it is.
 */
#include "engine/ui/Image.h"

namespace bl {
namespace {
// NaN (a bad division upstream) reads as empty rather than poisoning the bar.
float Clamp01(float v) { return !(v > 0.f) ? 0.f : (v > 1.f ? 1.f : v); }
}  // namespace

// Adding 0.3 to a fill of 0.9 stores 1, not 1.2; a negative amount or NaN stores 0.
void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

void Image::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawItem::Kind::Image;
  item.sprite = sprite.name;
  item.imageType = type;
  item.fillMethod = fillMethod;
  item.fillAmount = fillAmount_;
  item.fillOrigin = fillOrigin;
  item.fillClockwise = fillClockwise;
  item.preserveAspect = preserveAspect;
}

void Image::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.field("sprite", sprite)
      .field("imageType", type)  // "type" names the component in scenes
      .field("fillMethod", fillMethod)
      .field("fillAmount", fillAmount_, Range::Between(0, 1))
      .field("fillOrigin", fillOrigin)
      .field("fillClockwise", fillClockwise)
      .field("preserveAspect", preserveAspect);
}

bool Image::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "fillAmount") {
    out = PropertyValue::Float(fillAmount_);
    return true;
  }
  return Graphic::GetProperty(name, out);
}

bool Image::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "fillAmount") {
    // A value of another kind is refused and the old fill stays; it is not passed on to Graphic.
    if (value.kind != PropertyValue::Kind::Float) return false;
    SetFillAmount(value.asFloat());
    return true;
  }
  return Graphic::SetProperty(name, value);
}

}  // namespace bl
