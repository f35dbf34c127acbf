/*
 * Runs a button's wired onClick calls and then its code listeners, whether the click comes from
 * the pointer or from a direct call.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/core/Reflector.h"

namespace bl {

int Button::AddListener(std::function<void()> f) {
  int token = nextToken_++;
  listeners_.emplace_back(token, std::move(f));
  return token;
}

void Button::RemoveListener(int token) {
  std::erase_if(listeners_, [token](auto& l) { return l.first == token; });
}

void Button::Click() {
  if (!IsInteractable()) return;
  // Copies: a call may load a scene, destroy this button or rewire it.
  auto calls = onClick;
  Ref<Button> self(this);
  for (const auto& call : calls) call.Invoke();
  if (!self) return;
  // Copied after the onClick calls, so a listener they add runs in this click; one added by a
  // listener waits for the next.
  auto listeners = listeners_;
  for (auto& [token, f] : listeners) {
    if (!self) return;
    // Checks the live list, so a listener removed earlier in this click is skipped.
    bool still = std::any_of(listeners_.begin(), listeners_.end(),
                             [t = token](auto& l) { return l.first == t; });
    if (still && f) f();
  }
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }

void Button::Reflect(Reflector& r) {
  Selectable::Reflect(r);
  r.field("onClick", onClick).field("cancel", cancel);
  r.op("Click", this, &Button::Click);
}

}  // namespace bl
