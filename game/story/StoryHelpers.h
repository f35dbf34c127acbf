#pragma once
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace bl::story {

// Scene wiring may leave a slot empty while a level is being built; an empty slot is skipped.
inline void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

template <class T>
void Enable(const Ref<T>& b, bool on) {
  if (b) b->SetEnabled(on);
}

// An instruction box holds its label somewhere below it.
inline void PutText(const Ref<GameObject>& box, const std::string& text) {
  if (!box) return;
  if (Text* t = box->GetComponentInChildren<Text>(true)) t->SetText(text);
}

// Walkers belong to the traffic layer; a story only switches one on, found by its registered
// type name so this layer needs none of its code.
inline Behaviour* FindWalker(GameObject* go) {
  if (!go) return nullptr;
  for (auto& c : go->components()) {
    auto* b = dynamic_cast<Behaviour*>(c.get());
    if (b && std::string_view(c->typeName()) == "WaypointSystem") return b;
  }
  return nullptr;
}

// The parking bay of the level this object belongs to: the first one found below the
// nearest of its ancestors that holds one.
template <class Bay>
Bay* LevelBay(GameObject* from) {
  for (GameObject* g = from; g; g = g->parent()) {
    if (Bay* b = g->GetComponentInChildren<Bay>(true)) return b;
  }
  return nullptr;
}

}  // namespace bl::story
