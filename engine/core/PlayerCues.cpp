/*
 * Keeps two lists of cues, waits and wanted presses, each cue tied to an owning component.
 * Starting a cue first drops the owner's earlier one, so an owner has at most one in each list.
 * The queries scan from the oldest and skip cues whose owner is gone or inactive, without removing
 * them.
 */
#include "engine/core/PlayerCues.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace bl {

PlayerCues& PlayerCues::current() { return Engine::Current().Extension<PlayerCues>(); }

void PlayerCues::Drop(Component& owner, bool press) {
  auto& list = press ? presses_ : waits_;
  // Cues of destroyed owners are cleared along the way, whoever is calling.
  std::erase_if(list, [&](const Cue& c) { return !c.owner || c.owner.get() == &owner; });
}

void PlayerCues::BeginWait(Component& owner, std::string why) {
  // Beginning again moves the owner to the back of the list, so its wait counts as the newest.
  Drop(owner, false);
  waits_.push_back({&owner, {}, std::move(why)});
}

void PlayerCues::EndWait(Component& owner) { Drop(owner, false); }

namespace {
// A routine ends with its object's deactivation; so does the wait it began.
bool Live(const Ref<Component>& owner) {
  return owner && owner->gameObject()->activeInHierarchy();
}
}  // namespace

bool PlayerCues::waiting() const {
  return std::any_of(waits_.begin(), waits_.end(), [](const Cue& c) { return Live(c.owner); });
}

std::string PlayerCues::waitReason() const {
  for (const Cue& c : waits_) {
    if (Live(c.owner)) return c.why;
  }
  return {};
}

void PlayerCues::AskPress(Component& owner, GameObject* widget) {
  Drop(owner, true);
  // A null widget just withdraws the owner's earlier request.
  if (widget) presses_.push_back({&owner, widget, {}});
}

void PlayerCues::ClearPress(Component& owner) { Drop(owner, true); }

GameObject* PlayerCues::pressWanted() const {
  for (const Cue& c : presses_) {
    GameObject* w = c.widget.get();
    if (Live(c.owner) && w && w->activeInHierarchy()) return w;
  }
  return nullptr;
}

}  // namespace bl
