#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace bl {

// Placement of a widget inside its parent's rectangle, in canvas units (pixels of the
// canvas's reference resolution). The anchors are fractions of the parent rectangle;
// equal anchors pin the widget to a point, spread anchors stretch it. The pivot is the
// point of the widget (fractions of its own size) that sits at the anchored position,
// and the point that the object's Transform scales and turns it about.
//
//   size  = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot = parent size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//
// The object's Transform adds on top: localPosition (x, y) moves the widget by that many
// canvas units, localScale scales it about its pivot, and the rotation about z turns it.
// An object under a canvas without a RectTransform fills its parent's rectangle.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.f, 0.f};
  glm::vec2 sizeDelta{100.f, 100.f};

  // Size of the widget for a parent rectangle of `parentSize`.
  glm::vec2 SizeIn(glm::vec2 parentSize) const {
    return parentSize * (anchorMax - anchorMin) + sizeDelta;
  }
  // Where the pivot sits in the parent's rectangle (origin at its bottom-left corner).
  glm::vec2 PivotIn(glm::vec2 parentSize) const {
    return parentSize * (anchorMin + (anchorMax - anchorMin) * pivot) + anchoredPosition;
  }
  // Stretches the widget over its whole parent.
  void StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
  }

  void Reflect(Reflector& r) override;
  // "anchoredPosition", "sizeDelta", "anchorMin", "anchorMax", "pivot" (two numbers each).
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;
};

}  // namespace bl
