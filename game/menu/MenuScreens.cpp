/*
 * Switches menu screens on and off for the callers of its two registered ops; Show also replays
 * the screen's tween and plays a click, which Hide does not.
 */
#include "game/menu/MenuScreens.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "packages/tween/TweenAnimation.h"

namespace bl {

void MenuScreens::Reflect(Reflector& r) {
  r.field("clickSource", clickSource).field("click", click);
  r.op("Show", this, &MenuScreens::Show).op("Hide", this, &MenuScreens::Hide);
}

void MenuScreens::Show(GameObject* screen) {
  if (!screen) return;
  screen->SetActive(true);
  // The screen is activated first, so the tween restarts on an active object; a screen without one
  // simply appears.
  if (auto* t = screen->GetComponent<TweenAnimation>()) t->Restart();
  if (clickSource && !click.empty()) clickSource->PlayOneShot(click);
}

void MenuScreens::Hide(GameObject* screen) {
  if (screen) screen->SetActive(false);
}

}  // namespace bl
