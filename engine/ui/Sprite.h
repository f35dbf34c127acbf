#pragma once
#include <string>
#include <utility>

#include "engine/core/Reflector.h"
#include "engine/render/TextureLibrary.h"

namespace bl {

// A picture by asset name ("coin", "star_full", "btn_green"), drawn from TextureLibrary;
// "" shows the widget's plain colour.
struct Sprite {
  std::string name;

  Sprite() = default;
  Sprite(std::string n) : name(std::move(n)) {}
  Sprite(const char* n) : name(n) {}
  bool empty() const { return name.empty(); }
  friend bool operator==(const Sprite&, const Sprite&) = default;
};

// Content writes a sprite as its name, or null for none.
inline void ReadValue(const DataValue& v, Sprite& out, ReadContext& ctx) {
  if (v.kind == DataValue::Kind::Null) {
    out = {};
    return;
  }
  if (v.kind != DataValue::Kind::String) ctx.Fail("expected a sprite name");
  // A name the library lacks would draw nothing, with nothing said.
  if (!KnownPicture(v.s)) ctx.Fail(Unknown(ValueText(v.s), kPictureLimit));
  out.name = v.s;
}

}  // namespace bl
