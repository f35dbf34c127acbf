/*
 * Gives a widget's five layout vectors their names, once in Reflect as content fields with limits
 * and once in a property pair that reads and writes them by name through the shared lookup Slot.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Reflector.h"

namespace bl {

void RectTransform::Reflect(Reflector& r) {
  r.field("anchorMin", anchorMin, Range::Between(-100, 100))
      .field("anchorMax", anchorMax, Range::Between(-100, 100))
      .field("pivot", pivot, Range::Between(-100, 100))
      .field("anchoredPosition", anchoredPosition, Range::Between(-100000, 100000))
      .field("sizeDelta", sizeDelta, Range::Between(-100000, 100000));
}

namespace {
glm::vec2* Slot(RectTransform& rt, std::string_view name) {
  if (name == "anchoredPosition") return &rt.anchoredPosition;
  if (name == "sizeDelta") return &rt.sizeDelta;
  if (name == "anchorMin") return &rt.anchorMin;
  if (name == "anchorMax") return &rt.anchorMax;
  if (name == "pivot") return &rt.pivot;
  return nullptr;
}
}  // namespace

bool RectTransform::GetProperty(std::string_view name, PropertyValue& out) const {
  // The cast lets one name table serve reading and writing; the pointer is only read through here.
  const glm::vec2* v = Slot(const_cast<RectTransform&>(*this), name);
  if (!v) return false;
  out = PropertyValue::Vec2(*v);
  return true;
}

bool RectTransform::SetProperty(std::string_view name, const PropertyValue& value) {
  glm::vec2* v = Slot(*this, name);
  // A Vec3 is taken as well and reduced by asVec2. An unknown name or another kind returns false
  // with the field unchanged.
  if (!v || (value.kind != PropertyValue::Kind::Vec2 && value.kind != PropertyValue::Kind::Vec3)) {
    return false;
  }
  *v = value.asVec2();
  return true;
}

}  // namespace bl
