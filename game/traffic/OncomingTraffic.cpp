/*
 * Times a parked car to meet the player: on entry it is placed on its path, `lead` seconds of
 * driving before this trigger, and switched on. A car already on is left alone.
 */
#include "game/traffic/OncomingTraffic.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "packages/path/PathFollower.h"
#include "packages/path/SmoothPath.h"

namespace bl {

void OncomingTraffic::Reflect(Reflector& r) {
  r.field("car", car).field("lead", lead, Range::Between(0, 60));
}

void OncomingTraffic::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  GameObject* c = car.get();
  if (!c || c->activeSelf()) return;
  auto* follower = c->GetComponent<PathFollower>();
  SmoothPath* path = follower ? follower->path.get() : nullptr;
  if (!path) return;
  // Where the road passes the line, and that far back along it that the car drives in `lead`.
  const float passing = path->GetClosestDistanceAlongPath(transform().position());
  // At speed 10 with a lead of 3, a passing point at 50 gives 20; one at 20 is clamped to 0, so
  // the car arrives sooner than `lead`.
  const float from = std::max(0.f, passing - follower->speed * lead);
  const EndOfPathInstruction end = follower->endOfPathInstruction;
  c->transform().SetPositionAndRotation(path->GetPointAtDistance(from, end), path->GetRotationAtDistance(from, end));
  // Matches the follower's own distance to the placement, so it drives on from there.
  follower->distanceTravelled = from;
  follower->pause = false;
  c->SetActive(true);
  ++sent_;
}

}  // namespace bl
