/*
 * Turns pointer positions into a value from 0 to 1 and the value into the anchors of the handle. A
 * press records where the handle was gripped, drags convert the pixel to a track fraction and then
 * to a value, and SetValue snaps it, moves the handle and tells the listeners, in that order. The
 * conversion in DragTo is the inverse of the one in UpdateHandle, so the two must change together.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UILayout.h"

namespace bl {
namespace {
// The negated test sends NaN to 0 as well.
float Clamp01(float v) { return !(v > 0.f) ? 0.f : (v > 1.f ? 1.f : v); }
bool Vertical(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::BottomToTop || d == Scrollbar::Direction::TopToBottom;
}
bool Reversed(Scrollbar::Direction d) {
  return d == Scrollbar::Direction::RightToLeft || d == Scrollbar::Direction::TopToBottom;
}
}  // namespace

float Scrollbar::Snap(float v) const {
  v = Clamp01(v);
  // With 5 steps the values lie 0.25 apart: 0.6 * 4 = 2.4 rounds to 2, giving 0.5. One step is
  // left out, as it would divide by zero.
  if (steps_ > 1) v = std::round(v * (steps_ - 1)) / static_cast<float>(steps_ - 1);
  return v;
}

void Scrollbar::SetValue(float v) {
  float next = Snap(v);
  // Compared after snapping, so a drag within one step stays silent, and a listener that sets the
  // same value again does not start another round.
  if (next == value_) return;
  value_ = next;
  UpdateHandle();
  Notify();
}

void Scrollbar::SetSize(float s) {
  size_ = Clamp01(s);
  UpdateHandle();
}

void Scrollbar::SetNumberOfSteps(int n) {
  steps_ = std::max(0, n);
  // Snaps the current value to the new steps; listeners hear of it if that moves it.
  SetValue(value_);
}

int Scrollbar::AddListener(std::function<void(float)> f) {
  int token = nextToken_++;
  listeners_.emplace_back(token, std::move(f));
  return token;
}

void Scrollbar::RemoveListener(int token) {
  std::erase_if(listeners_, [token](auto& l) { return l.first == token; });
}

void Scrollbar::Notify() {
  // A listener may remove itself or others, or set the value again.
  auto listeners = listeners_;
  float v = value_;
  // A listener may also destroy the scrollbar, so this is checked before each touch of
  // `listeners_`.
  Ref<Scrollbar> self(this);
  for (auto& [token, f] : listeners) {
    if (!self) return;
    bool still = std::any_of(listeners_.begin(), listeners_.end(),
                             [t = token](auto& l) { return l.first == t; });
    if (still && f) f(v);
  }
}

void Scrollbar::UpdateHandle() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  // The handle travels over the 1 - size that it leaves free. Value 0.25 and size 0.2 give lo =
  // 0.2, or 0.75 * 0.8 = 0.6 when reversed, so the anchors run from 0.6 to 0.8.
  float pos = Reversed(direction) ? 1.f - value_ : value_;
  float lo = pos * (1.f - size_);
  int axis = Vertical(direction) ? 1 : 0;
  h->anchorMin[axis] = lo;
  h->anchorMax[axis] = lo + size_;
  h->anchorMin[1 - axis] = 0.f;
  h->anchorMax[1 - axis] = 1.f;
}

void Scrollbar::OnEnable() { UpdateHandle(); }

bool Scrollbar::TrackFraction(glm::vec2 pixel, float& out) const {
  // The handle slides in its parent; without a handle the scrollbar's own rectangle.
  const GameObject* area = gameObject();
  if (RectTransform* h = handleRect.get()) {
    if (GameObject* p = h->gameObject()->parent()) area = p;
  }
  UIPlacement place;
  if (!UILayout::Placement(*area, place) || place.degenerate()) return false;
  glm::vec2 local = place.ToLocal(pixel);
  int axis = Vertical(direction) ? 1 : 0;
  if (place.size[axis] <= 0.f) return false;
  float f = local[axis] / place.size[axis];
  // Flipped so that fractions grow with the value in all directions. It is not clamped: a pixel
  // beyond the track gives less than 0 or more than 1, and SetValue limits the outcome.
  out = Reversed(direction) ? 1.f - f : f;
  return true;
}

void Scrollbar::DragTo(glm::vec2 pixel) {
  float f;
  // A handle as long as the track has nowhere to go, and the division below would be by zero.
  if (!TrackFraction(pixel, f) || size_ >= 1.f) return;
  float centre = f - grabOffset_;
  SetValue((centre - size_ * 0.5f) / (1.f - size_));
}

void Scrollbar::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (!IsInteractable()) return;
  float f;
  if (!TrackFraction(e.position, f)) return;
  // No case for reversed directions is needed, since TrackFraction has flipped `f` already. With
  // value 0.5 and size 0.2 the handle covers 0.4 to 0.6; a grip at 0.45 stores -0.05, and a drag
  // to 0.65 puts the centre at 0.7 and the value at 0.6 / 0.8 = 0.75.
  float lo = value_ * (1.f - size_);
  float centre = lo + size_ * 0.5f;
  if (f >= lo && f <= lo + size_) {
    grabOffset_ = f - centre;  // keep the grip where the finger took the handle
  } else {
    grabOffset_ = 0.f;  // a press on the track brings the handle under the finger
    DragTo(e.position);
  }
}

void Scrollbar::OnBeginDrag(const PointerEventData& e) {
  if (IsInteractable()) DragTo(e.position);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
  if (IsInteractable()) DragTo(e.position);
}

void Scrollbar::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.field("handleRect", handleRect)
      .field("direction", direction)
      .field("value", value_, Range::Between(0, 1))
      .field("size", size_, Range::Between(0, 1))
      .field("numberOfSteps", steps_, Range::Between(0, 1000));
  // Size and steps come first because Snap uses the steps. Listeners are not told of a read, and
  // the handle is placed in OnEnable.
  if (r.reading()) {
    size_ = Clamp01(size_);
    steps_ = std::max(0, steps_);
    value_ = Snap(value_);
  }
  r.op("SetValue", this, &Scrollbar::SetValue);
}

bool Scrollbar::GetProperty(std::string_view name, PropertyValue& out) const {
  if (name == "value") {
    out = PropertyValue::Float(value_);
  } else if (name == "size") {
    out = PropertyValue::Float(size_);
  } else {
    return false;
  }
  return true;
}

bool Scrollbar::SetProperty(std::string_view name, const PropertyValue& value) {
  if (value.kind != PropertyValue::Kind::Float) return false;
  if (name == "value") {
    SetValue(value.asFloat());
  } else if (name == "size") {
    SetSize(value.asFloat());
  } else {
    return false;
  }
  return true;
}

}  // namespace bl
