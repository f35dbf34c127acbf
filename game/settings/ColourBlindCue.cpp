/*
 * Polls the colour-blind setting every frame and touches the renderer only when it has changed;
 * Awake must run first, to keep the mesh to return to.
 */
#include "game/settings/ColourBlindCue.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/UserSettings.h"
#include "engine/render/MeshRenderer.h"

namespace bl {

void ColourBlindCue::Reflect(Reflector& r) { r.field("mesh", mesh).field("onlyThen", onlyThen); }

void ColourBlindCue::Awake() {
  if (auto* renderer = gameObject()->GetComponent<MeshRenderer>()) own_ = renderer->mesh;
}

void ColourBlindCue::OnEnable() {
  // Forces one full pass, even if the setting is the same as when the object was last active.
  applied_ = false;
  Apply();
}

// The setting can change at any time (the settings screen over the pause panel).
void ColourBlindCue::Update() { Apply(); }

void ColourBlindCue::Apply() {
  const bool on = UserSettings::Current().colourBlind;
  if (applied_ && on == showing_) return;
  applied_ = true;
  showing_ = on;
  auto* renderer = gameObject()->GetComponent<MeshRenderer>();
  if (!renderer) return;
  if (!mesh.empty()) renderer->mesh = on ? mesh : own_;
  if (onlyThen) renderer->SetEnabled(on);
}

}  // namespace bl
