/*
 * Hides the loading panel at the end of the frame in which Start finds it shown, through a
 * one-shot coroutine.
 */
#include "game/menu/LoadingCurtain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace bl {

void LoadingCurtain::Reflect(Reflector& r) { r.field("panel", panel); }

void LoadingCurtain::Start() {
  if (panel && panel->activeSelf()) StartCoroutine(Lift());
}

Routine LoadingCurtain::Lift() {
  co_await EndOfFrame();
  if (panel) panel->SetActive(false);
}

}  // namespace bl
