#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/UserSettings.h"
#include "engine/ui/MessageCatalogue.h"

namespace bl {
namespace {
// What content may set, and so what an animation may too.
constexpr Range kFontSize = Range::Between(1, 512);
}  // namespace

void Text::FillDrawItem(UIDrawItem& item) const {
  item.kind = UIDrawItem::Kind::Text;
  item.text = translate ? MessageCatalogue::Active().Translate(text_) : text_;
  item.fontSize = static_cast<float>(fontSize);
  // Larger text grows as far as its box lets it (the renderer fits it), never smaller
  // than the size it was laid out for.
  item.textScale = UserSettings::Current().textScale();
  // Height of one widget unit on screen: the length of the mapped y axis.
  glm::vec2 yAxis(item.toScreen[1][0], item.toScreen[1][1]);
  item.fontPixelSize = item.fontSize * std::sqrt(yAxis.x * yAxis.x + yAxis.y * yAxis.y);
  item.bold = bold;
  item.alignment = alignment;
  item.wrap = wrap;
  item.lineSpacing = lineSpacing;
}

void Text::Reflect(Reflector& r) {
  Graphic::Reflect(r);
  r.field("text", text_)
      .field("fontSize", fontSize, kFontSize)
      .field("bold", bold)
      .field("alignment", alignment)
      .field("wrap", wrap)
      .field("lineSpacing", lineSpacing, Range::Between(0, 10))
      .field("translate", translate);
}

bool Text::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "fontSize") {
    out = PropertyValue::Float(static_cast<float>(fontSize));
    return true;
  }
  return Graphic::GetProperty(name, out);
}

bool Text::SetProperty(std::string_view name, const PropertyValue& value) {
  if (name == "fontSize") {
    if (value.kind != PropertyValue::Kind::Float) return false;
    const float size = value.asFloat();
    // An animated size of a million (or 1e30, beyond any int) keeps the size it has.
    if (!kFontSize.Holds(size)) {
      if (!warnedSize_) {
        warnedSize_ = true;
        Log::Format("'{}': field 'Text.fontSize': {} (set by an animation)", gameObject()->path(),
                    OutOfRange(ValueText(size), kFontSize.Describe()));
      }
      return true;
    }
    fontSize = static_cast<int>(std::lround(size));
    return true;
  }
  return Graphic::SetProperty(name, value);
}

}  // namespace bl
