#pragma once
#include <string>
#include <utility>

#include "engine/scene/Reflector.h"

namespace bl {

// A picture by asset name ("coin", "star_full", "btn_green"). The renderer draws sprites
// procedurally by name, so any name is accepted; "" shows the widget's plain colour.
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
  out.name = v.s;
}

}  // namespace bl
