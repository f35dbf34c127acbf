#include "game/guidance/camPoser.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "packages/vehicle/ChaseCamera.h"

namespace bl {

camPoser::Replaced camPoser::replaced_;

void camPoser::Reflect(Reflector& r) {
  r.field("cameraName", cameraName)
      .field("distance", distance, Range::Above(0, 50))
      .field("height", height, Range::Between(-5, 50))
      .field("restore", restore);
}

void camPoser::OnTriggerExit(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  GameObject* rig = Engine::Current().world().Find(cameraName);
  ChaseCamera* chase = rig ? rig->GetComponentInChildren<ChaseCamera>() : nullptr;
  if (!chase) return;
  Replaced& r = replaced_;
  const bool stillClose = r.camera.get() == chase &&
                          chase->thirdPersonDistance == r.closeDistance &&
                          chase->thirdPersonHeight == r.closeHeight;
  if (restore) {
    // A preset chosen inside is the player's choice now: keep it.
    if (stillClose) {
      chase->thirdPersonDistance = r.distance;
      chase->thirdPersonHeight = r.height;
    }
    r.camera.reset();
    return;
  }
  // Out and in again through the way in: the framing to go back to is still the first one.
  if (!stillClose) {
    r.camera = chase;
    r.distance = chase->thirdPersonDistance;
    r.height = chase->thirdPersonHeight;
  }
  r.closeDistance = distance;
  r.closeHeight = height;
  chase->thirdPersonDistance = distance;
  chase->thirdPersonHeight = height;
}

}  // namespace bl
