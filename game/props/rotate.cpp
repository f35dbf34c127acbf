#include "game/props/rotate.h"

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace bl {

void rotate::Reflect(Reflector& r) { r.field("axis", axis); }

void rotate::LateUpdate() { transform().Rotate(axis * Time::deltaTime()); }

}  // namespace bl
