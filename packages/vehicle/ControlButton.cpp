/*
 * Keeps a list of controls that Find searches by kind, and tracks which fingers hold each one.
 * OnAttached adds a control to the list and OnDestroy takes it out.
 */
#include "packages/vehicle/ControlButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace bl {
namespace {
// Every control alive, in creation order (a dead entry reads empty and is dropped).
std::vector<Ref<ControlButton>>& All() {
  static std::vector<Ref<ControlButton>> all;
  return all;
}
}  // namespace

ControlButton* ControlButton::Find(ControlKind kind) {
  auto& all = All();
  // Dropping dead entries first is what lets the loop use each pointer unchecked.
  std::erase_if(all, [](const Ref<ControlButton>& r) { return !r; });
  ControlButton* fallback = nullptr;
  for (auto& r : all) {
    ControlButton* b = r.get();
    if (b->kind != kind) continue;
    if (b->isActiveAndEnabled()) return b;
    if (!fallback) fallback = b;
  }
  return fallback;
}

void ControlButton::Release() {
  pressing = false;
  // A finger still resting on the widget is forgotten as well, and holds it again only after a new
  // OnPointerDown.
  pointers_.clear();
}

void ControlButton::OnAttached() { All().push_back(this); }

void ControlButton::OnDisable() { Release(); }

void ControlButton::OnDestroy() {
  std::erase_if(All(), [this](const Ref<ControlButton>& r) { return !r || r.get() == this; });
}

void ControlButton::OnPointerDown(const PointerEventData& e) {
  if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end()) {
    pointers_.push_back(e.pointerId);
  }
  pressing = true;
}

void ControlButton::OnPointerUp(const PointerEventData& e) {
  std::erase(pointers_, e.pointerId);
  // With fingers 1 and 2 down, lifting 1 leaves 2 in the list and the control stays pressed.
  if (pointers_.empty()) pressing = false;
}

void ControlButton::Reflect(Reflector& r) {
  r.field("kind", kind);
  r.op("Press", this, &ControlButton::Press).op("Release", this, &ControlButton::Release);
}

}  // namespace bl
