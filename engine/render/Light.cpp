/*
 * Registers enabled lights in the current engine's RenderLists, from which Sun picks the
 * brightest, and exposes colour, intensity and shadow strength by name.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderLists.h"

namespace bl {

Light* Light::Sun() {
  // Tested before RenderLists::Current is touched, so a caller with no current engine gets null.
  if (!Engine::HasCurrent()) return nullptr;
  Light* best = nullptr;
  for (Light* l : RenderLists::Current().lights.items()) {
    // Strictly greater, so of two equally bright lights the one earlier in the list stays the sun.
    if (!best || l->intensity > best->intensity) best = l;
  }
  return best;
}

glm::vec3 Light::direction() const { return glm::normalize(transform().forward()); }

void Light::OnEnable() { RenderLists::Current().lights.Add(this); }
void Light::OnDisable() { RenderLists::Current().lights.Remove(this); }

void Light::Reflect(Reflector& r) {
  r.field("color", color)
      .field("intensity", intensity, Range::Between(0, 100))
      .field("shadows", shadows)
      .field("shadowStrength", shadowStrength, Range::Between(0, 1));
}

bool Light::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "color") out = PropertyValue::FromColor(color);
  else if (name == "intensity") out = PropertyValue::Float(intensity);
  else if (name == "shadowStrength") out = PropertyValue::Float(shadowStrength);
  else return false;
  return true;
}

bool Light::SetProperty(std::string_view name, const PropertyValue& v) {
  using K = PropertyValue::Kind;
  // Name and value kind must both match; a known name with another kind falls through to false and
  // changes nothing.
  if (name == "color" && v.kind == K::Color) color = v.asColor();
  else if (name == "intensity" && v.kind == K::Float) intensity = v.asFloat();
  else if (name == "shadowStrength" && v.kind == K::Float) shadowStrength = v.asFloat();
  else return false;
  return true;
}

}  // namespace bl
