#include "game/props/rotate.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace bl {

// Two turns a second is already a blur on a 60 Hz screen.
void rotate::Reflect(Reflector& r) { r.field("axis", axis, Range::Between(-720, 720)); }

void rotate::LateUpdate() { transform().Rotate(axis * Time::deltaTime()); }

}  // namespace bl
