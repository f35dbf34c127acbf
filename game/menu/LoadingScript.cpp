/*
 * Starts a coroutine on Awake that waits 5 seconds and then loads the scene with index 1.
 */
#include "game/menu/LoadingScript.h"

#include "engine/core/Reflector.h"
#include "engine/scene/SceneManager.h"

namespace bl {

void LoadingScript::Reflect(Reflector&) {}

void LoadingScript::Awake() { StartCoroutine(LoadMenu()); }

Routine LoadingScript::LoadMenu() {
  co_await Wait(5);
  SceneManager::Get().LoadScene(1);
}

}  // namespace bl
