#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace bl {

// A handle that slides along a track; `value` runs from 0 to 1 and every change tells the
// listeners. The handle is `handleRect`, laid out inside its parent (the sliding area):
// the scrollbar sets its anchors from the value and `size` (the handle's share of the
// track). Dragging the handle, or pressing the track, moves it.
class Scrollbar : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;

  float value() const { return value_; }
  // Clamped to 0..1 (and snapped to the steps); listeners hear of real changes only.
  void SetValue(float v);
  float size() const { return size_; }
  void SetSize(float s);
  // 0 or 1: any value; n > 1: only n evenly spaced values.
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int n);

  // Called with the new value whenever it changes; the token removes the listener.
  int AddListener(std::function<void(float)> f);
  void RemoveListener(int token);

  void OnEnable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;
  // "value", "size".
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;

 private:
  float Snap(float v) const;
  void UpdateHandle();
  void Notify();
  // The pointer's place along the track, 0 to 1; false when it cannot be told.
  bool TrackFraction(glm::vec2 pixel, float& out) const;
  void DragTo(glm::vec2 pixel);

  float value_ = 0.f;
  float size_ = 0.2f;
  int steps_ = 0;
  float grabOffset_ = 0.f;  // from the handle's centre, as a track fraction
  std::vector<std::pair<int, std::function<void(float)>>> listeners_;
  int nextToken_ = 1;
};

BL_ENUM_NAMES(Scrollbar::Direction, {"LeftToRight", Scrollbar::Direction::LeftToRight},
              {"RightToLeft", Scrollbar::Direction::RightToLeft},
              {"BottomToTop", Scrollbar::Direction::BottomToTop},
              {"TopToBottom", Scrollbar::Direction::TopToBottom});

}  // namespace bl
