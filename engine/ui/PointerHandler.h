#pragma once
#include <glm/glm.hpp>

namespace bl {

struct PointerEventData {
  int pointerId = 0;           // finger; the mouse is 0
  glm::vec2 position{0};       // pixels, origin bottom-left
  glm::vec2 delta{0};          // movement since the last event of this pointer
  glm::vec2 pressPosition{0};  // where the press began
};

// Implemented by components that take pointer events: UI widgets under the pointer (the
// topmost that accepts them) and, for taps no widget takes, the components on the object
// of the 3D collider the tap hits. Events are dispatched in the input step of the frame,
// before any Update.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
  // A tap on this object's 3D collider (press and release without a drag not needed:
  // fires on the press, as a touch on a collider does).
  virtual void OnTapped(const PointerEventData&) {}
};

}  // namespace bl
