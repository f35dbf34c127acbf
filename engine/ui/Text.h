#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace bl {

// A label. The renderer sets it in the game's one font (bold for titles), `fontSize`
// canvas units high, inside the widget's rectangle: aligned by `alignment`, wrapped at the
// rectangle's width when `wrap` is set. The text is written in English and shown in the
// player's language (MessageCatalogue) at the player's text size, unless `translate` is off
// (names typed by the player, messages for developers).
class Text : public Graphic {
 public:
  Text() { color = Color(0.196f, 0.196f, 0.196f, 1.f); }

  const std::string& text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }

  int fontSize = 24;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.f;
  bool translate = true;

  void FillDrawItem(UIDrawItem& item) const override;
  void Reflect(Reflector& r) override;
  // Adds "fontSize" to the graphic's properties.
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;

 private:
  bool warnedSize_ = false;  // an animated size out of range is said once
  std::string text_;
};

}  // namespace bl
