/*
 * Makes the car-escape components known to the registry by name, together with the shared game
 * components they are registered after; calls after the first do nothing.
 */
#include "game/escape/EscapeComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/common/GameComponents.h"
#include "game/escape/CarEscape.h"
#include "game/escape/CarEscapeHint.h"
#include "game/escape/CarEscapeLevelAnimator.h"
#include "game/escape/EscapeLot.h"
#include "game/escape/EscapeScore.h"

namespace bl {

void RegisterEscapeComponents() {
  static bool done = false;
  if (done) return;
  // Set before the work begins, so even a nested call would return at once.
  done = true;
  RegisterGameComponents();
  auto& r = ComponentRegistry::Get();
  r.Register<CarEscape>("CarEscape");
  r.Register<CarEscapeLevelAnimator>("CarEscapeLevelAnimator");
  r.Register<EscapeLot>("EscapeLot");
  r.Register<CarEscapeHint>("CarEscapeHint");
  r.Register<EscapeScore>("EscapeScore");
}

}  // namespace bl
