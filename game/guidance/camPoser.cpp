#include "game/guidance/camPoser.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "packages/vehicle/ChaseCamera.h"

namespace bl {

void camPoser::Reflect(Reflector& r) {
  r.field("cameraName", cameraName).field("distance", distance).field("height", height);
}

void camPoser::OnTriggerExit(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  GameObject* rig = Engine::Current().world().Find(cameraName);
  ChaseCamera* chase = rig ? rig->GetComponentInChildren<ChaseCamera>() : nullptr;
  if (!chase) return;
  chase->thirdPersonDistance = distance;
  chase->thirdPersonHeight = height;
}

}  // namespace bl
