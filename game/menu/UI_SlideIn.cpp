/*
 * Slides a window by moving a working position, startingPosition_, toward a target,
 * anchoredPosition_, and writing it to the rect. Awake takes both from the scene's layout,
 * OpenWindow shifts the working position by a screen length, and Update closes the gap on the one
 * axis the slide type uses. CloseWindow only sets a new target height.
 */
#include "game/menu/UI_SlideIn.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace bl {

void UI_SlideIn::Reflect(Reflector& r) {
  r.field("slideType", slideType).field("smooth", smooth, Range::Between(0, 1)).field("tempPosition", tempPosition);
  r.op("OpenWindow", this, &UI_SlideIn::OpenWindow).op("CloseWindow", this, &UI_SlideIn::CloseWindow);
}

void UI_SlideIn::Awake() {
  rectObject_ = gameObject()->GetComponent<RectTransform>();
  if (rectObject_) anchoredPosition_ = startingPosition_ = rectObject_->anchoredPosition;
}

glm::vec2 UI_SlideIn::ScreenSize() const {
  if (auto* canvas = gameObject()->GetComponentInParent<Canvas>()) {
    const glm::vec2 size = canvas->size();
    // A canvas without a size would give no distance to slide, so the screen's own size is used
    // instead.
    if (size.x > 0 && size.y > 0) return size;
  }
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

void UI_SlideIn::Place() {
  if (rectObject_) rectObject_->anchoredPosition = startingPosition_;
}

void UI_SlideIn::OnEnable() { OpenWindow(); }

void UI_SlideIn::OpenWindow() {
  const glm::vec2 screen = ScreenSize();
  switch (slideType) {
    case SlideType::FromBottom:
      // With a rest y of 100 on a canvas 1080 high, the first opening starts at -1180; FromTop
      // would start at 1180.
      startingPosition_.y = -screen.y - startingPosition_.y;
      break;
    case SlideType::FromTop:
      startingPosition_.y += screen.y;
      break;
    case SlideType::FromLeft:
      startingPosition_.x = -screen.x - startingPosition_.x;
      break;
    case SlideType::FromRight:
      startingPosition_.x += screen.x;
      break;
  }
  Place();
}

void UI_SlideIn::Update() {
  const float k = std::clamp(smooth, 0.f, 1.f);
  if (slideType == SlideType::FromLeft || slideType == SlideType::FromRight) {
    // At 0.15 a gap of 1000 units shrinks to 850, then 722.5. The step is per frame, so the
    // slide's duration depends on the frame rate.
    startingPosition_.x += (anchoredPosition_.x - startingPosition_.x) * k;
  } else {
    startingPosition_.y += (anchoredPosition_.y - startingPosition_.y) * k;
  }
  Place();
}

void UI_SlideIn::CloseWindow() { anchoredPosition_.y = 1.25f * ScreenSize().y; }

}  // namespace bl
