#pragma once
#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace bl {

// A value that animations and tweens write into a component property by name
// ("fillAmount", "color", "anchoredPosition"...). Components that can be animated
// override Component::GetProperty / SetProperty.
struct PropertyValue {
  enum class Kind : unsigned char { Float, Vec2, Vec3, Color };
  Kind kind = Kind::Float;
  glm::vec4 v{0};

  static PropertyValue Float(float f) { return {Kind::Float, {f, 0, 0, 0}}; }
  static PropertyValue Vec2(glm::vec2 x) { return {Kind::Vec2, {x, 0, 0}}; }
  static PropertyValue Vec3(glm::vec3 x) { return {Kind::Vec3, {x, 0}}; }
  static PropertyValue FromColor(Color c) { return {Kind::Color, {c.r, c.g, c.b, c.a}}; }
  float asFloat() const { return v.x; }
  glm::vec2 asVec2() const { return {v.x, v.y}; }
  glm::vec3 asVec3() const { return {v.x, v.y, v.z}; }
  Color asColor() const { return {v.x, v.y, v.z, v.w}; }
};

}  // namespace bl
