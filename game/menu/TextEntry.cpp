/*
 * Edits a label's text in place for the key pad's ops; the label holds the only copy of what has
 * been typed.
 */
#include "game/menu/TextEntry.h"

#include "engine/core/Reflector.h"
#include "engine/ui/Text.h"

namespace bl {

void TextEntry::Reflect(Reflector& r) {
  r.field("label", label).field("maxLength", maxLength);
  r.op("Type", this, &TextEntry::Type).op("Erase", this, &TextEntry::Erase);
  r.op("Clear", this, &TextEntry::Clear);
}

void TextEntry::Type(std::string chars) {
  if (!label) return;
  std::string s = label->text() + chars;
  // Input that would run over is refused whole, not cut: with maxLength 3, "12" plus "34" leaves
  // "12".
  if (static_cast<int>(s.size()) > maxLength) return;
  label->SetText(std::move(s));
}

void TextEntry::Erase() {
  if (!label || label->text().empty()) return;
  std::string s = label->text();
  s.pop_back();
  label->SetText(std::move(s));
}

void TextEntry::Clear() {
  if (label) label->SetText("");
}

}  // namespace bl
