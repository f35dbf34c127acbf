/*
 * Keeps the switch's label in step with ReplayGhost's static setting: Toggle flips it and redraws,
 * and OnEnable redraws so that a reopened panel shows the current state.
 */
#include "game/replay/GhostSwitch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Text.h"
#include "game/replay/ReplayGhost.h"

namespace bl {

void GhostSwitch::OnEnable() { ShowState(); }

void GhostSwitch::Toggle() {
  ReplayGhost::SetEnabled(!ReplayGhost::Enabled());
  ShowState();
}

void GhostSwitch::ShowState() {
  if (Text* label = gameObject()->GetComponentInChildren<Text>()) {
    label->SetText(ReplayGhost::Enabled() ? "Ghost: On" : "Ghost: Off");
  }
}

void GhostSwitch::Reflect(Reflector& r) { r.op("Toggle", this, &GhostSwitch::Toggle); }

}  // namespace bl
