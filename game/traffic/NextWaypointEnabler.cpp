/*
 * Reveals a route one point at a time, taking the order from the hierarchy: the trigger's parent
 * is the point, and that point's parent is the route.
 */
#include "game/traffic/NextWaypointEnabler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"

namespace bl {

void NextWaypointEnabler::Reflect(Reflector& r) {
  // Both are found again when the player arrives; -1 before.
  r.field("index", index, Range::Between(-1, 100000)).field("MainParent", MainParent);
}

void NextWaypointEnabler::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  GameObject* point = gameObject()->parent();
  if (!point || !point->parent()) return;
  index = point->GetSiblingIndex();
  MainParent = point->parent();
  const auto& points = MainParent->children();
  // With 5 points, index 4 gives 5 < 5, so the last one reveals nothing.
  if (index + 1 < static_cast<int>(points.size())) points[index + 1]->SetActive(true);
}

}  // namespace bl
