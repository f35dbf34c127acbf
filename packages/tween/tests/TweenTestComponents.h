/*
 * Gives the tween tests a component whose float and colour are read and written by property name,
 * while a call counter and the last string passed show which reflected operations reached it; the
 * function at the end registers it as "Gauge".
 */
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Reflector.h"

namespace bl::test {

// A widget-like component with two animatable properties, as the UI widgets have.
class Gauge : public Behaviour {
 public:
  float level = 0;
  Color tint = Color::White();
  int calls = 0;
  std::string lastArg;

  void Ping() { ++calls; }
  void Note(std::string s) { lastArg = std::move(s); }

  void Reflect(Reflector& r) override {
    r.field("level", level).field("tint", tint);
    r.op("Ping", this, &Gauge::Ping).op("Note", this, &Gauge::Note);
  }
  // The colour goes by "color" here, not by its field name; an unknown name returns false and
  // leaves out as it was.
  bool GetProperty(std::string_view name, PropertyValue& out) const override {
    if (name == "level")
      out = PropertyValue::Float(level);
    else if (name == "color")
      out = PropertyValue::FromColor(tint);
    else
      return false;
    return true;
  }
  bool SetProperty(std::string_view name, const PropertyValue& v) override {
    if (name == "level")
      level = v.asFloat();
    else if (name == "color")
      tint = v.asColor();
    else
      return false;
    return true;
  }
};

inline void RegisterTweenTestComponents() { ComponentRegistry::Get().Register<Gauge>("Gauge"); }

}  // namespace bl::test
