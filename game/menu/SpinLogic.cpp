#include "game/menu/SpinLogic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventSystem.h"

namespace bl {

void SpinLogic::Reflect(Reflector& r) { r.field("f_lastX", f_lastX).field("f_difX", f_difX); }

void SpinLogic::Update() {
  const InputState& in = Engine::Current().input();
  const float m = in.horizontalAxis();  // "Mouse X": follows the finger on a phone
  if (in.pointerDown()) {
    f_difX = 0;
    ignoring_ = EventSystem::current().IsPointerOverWidget(0);
    return;
  }
  if (in.pointerHeld()) {
    if (ignoring_) return;
    f_difX = std::abs(f_lastX - m);
    if (f_lastX < m) {
      gameObject()->transform().Rotate({0.f, -0.5f * f_difX, 0.f});
    } else if (f_lastX > m) {
      gameObject()->transform().Rotate({0.f, 0.5f * f_difX, 0.f});
    }
    f_lastX = -m;
    return;
  }
  // Released: the turn size drifts back to its resting value; nothing turns.
  if (f_difX < 0.5f) f_difX = std::min(0.5f, f_difX + 0.05f);
  if (f_difX > 0.5f) f_difX = std::max(0.5f, f_difX - 0.05f);
}

}  // namespace bl
