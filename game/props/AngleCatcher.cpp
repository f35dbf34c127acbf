/*
 * Start overwrites startAngle with the object's yaw, so a value read from a scene is range-checked
 * but lasts only until then.
 */
#include "game/props/AngleCatcher.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"

namespace bl {

void AngleCatcher::Reflect(Reflector& r) {
  r.field("startAngle", startAngle, Range::Between(-360, 360));
}

void AngleCatcher::Start() { startAngle = transform().eulerAngles().y; }

void AngleCatcher::OnCollisionEnter(const Collision&) { Log::Write("collisioneddddddddddddd"); }

}  // namespace bl
