/*
 * Adds up a travelled distance from speed and places the object at that distance on the path;
 * TakeUpPath only recomputes the distance, so its effect shows at the next Place.
 */
#include "packages/path/PathFollower.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace bl {

void PathFollower::Reflect(Reflector& r) {
  r.field("path", path).field("endOfPathInstruction", endOfPathInstruction);
  r.field("speed", speed).field("distanceTravelled", distanceTravelled).field("pause", pause);
}

void PathFollower::Start() {
  if (SmoothPath* p = path.get()) {
    // Kept apart from `path`, which may be reassigned: the token is valid only for the path that
    // issued it.
    listening_ = p;
    token_ = p->AddListener([this] { TakeUpPath(); }, this);
  }
  Place();
}

void PathFollower::OnEnable() {
  // Skipped before Start, so a distanceTravelled set in the scene stays the starting point.
  if (started()) TakeUpPath();
}

void PathFollower::OnDestroy() {
  if (SmoothPath* p = listening_.get()) p->RemoveListener(token_);
}

void PathFollower::TakeUpPath() {
  if (SmoothPath* p = path.get()) {
    distanceTravelled = p->GetClosestDistanceAlongPath(transform().position());
  }
}

void PathFollower::Place() {
  SmoothPath* p = path.get();
  if (!p) return;
  transform().SetPositionAndRotation(p->GetPointAtDistance(distanceTravelled, endOfPathInstruction),
                                     p->GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
}

void PathFollower::Update() {
  if (!path || pause) return;
  distanceTravelled += speed * Time::deltaTime();
  Place();
}

}  // namespace bl
