/*
 * Supplies the ambient light, fog and sky values in force. Enabled components form a stack in the
 * current RenderLists, and Current returns a copy of the values of the one enabled last.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/render/RenderLists.h"

namespace bl {

Environment RenderSettings::Current() {
  // Without an engine there are no lists to ask, so the defaults apply.
  if (!Engine::HasCurrent()) return {};
  auto& s = RenderLists::Current().settings;
  // If A and then B are enabled, B counts; when B is disabled, A takes over again.
  return s.empty() ? Environment{} : s.back()->values;
}

void RenderSettings::OnEnable() { RenderLists::Current().settings.push_back(this); }

// Erases by pointer, since the component may sit anywhere in the list.
void RenderSettings::OnDisable() { std::erase(RenderLists::Current().settings, this); }

void RenderSettings::Reflect(Reflector& r) {
  r.field("ambient", values.ambient)
      .field("fog", values.fog)
      .field("fogColor", values.fogColor)
      .field("fogStart", values.fogStart, Range::Between(0, 1000000))
      .field("fogEnd", values.fogEnd, Range::Between(0, 1000000))
      .field("skybox", values.skybox)
      .field("skyTop", values.skyTop)
      .field("skyHorizon", values.skyHorizon)
      .field("skyGround", values.skyGround);
}

bool RenderSettings::GetProperty(std::string_view name, PropertyValue& out) const {
  // The fog switch and the sky values cannot be reached by name here, only through Reflect.
  if (name == "ambient") out = PropertyValue::FromColor(values.ambient);
  else if (name == "fogColor") out = PropertyValue::FromColor(values.fogColor);
  else if (name == "fogStart") out = PropertyValue::Float(values.fogStart);
  else if (name == "fogEnd") out = PropertyValue::Float(values.fogEnd);
  else return false;
  return true;
}

bool RenderSettings::SetProperty(std::string_view name, const PropertyValue& v) {
  using K = PropertyValue::Kind;
  // A known name with a value of the wrong kind falls through to false and changes nothing.
  if (name == "ambient" && v.kind == K::Color) values.ambient = v.asColor();
  else if (name == "fogColor" && v.kind == K::Color) values.fogColor = v.asColor();
  else if (name == "fogStart" && v.kind == K::Float) values.fogStart = v.asFloat();
  else if (name == "fogEnd" && v.kind == K::Float) values.fogEnd = v.asFloat();
  else return false;
  return true;
}

}  // namespace bl
