#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"

namespace bl {

class GameObject;

// The one optional argument a button, an animation event or a scheduled call passes to
// a public operation.
struct OpArg {
  enum class Kind : uint8_t { None, Int, Float, String, Bool, Object };
  Kind kind = Kind::None;
  int64_t i = 0;
  double f = 0;
  std::string s;
  bool b = false;
  Ref<GameObject> object;  // an object, or the object whose component is wanted

  static OpArg Int(int64_t v) { OpArg a; a.kind = Kind::Int; a.i = v; return a; }
  static OpArg Float(double v) { OpArg a; a.kind = Kind::Float; a.f = v; return a; }
  static OpArg String(std::string v) { OpArg a; a.kind = Kind::String; a.s = std::move(v); return a; }
  static OpArg Bool(bool v) { OpArg a; a.kind = Kind::Bool; a.b = v; return a; }
  static OpArg Object(GameObject* g) { OpArg a; a.kind = Kind::Object; a.object = g; return a; }
  static const char* KindName(Kind k);
};

}  // namespace bl
