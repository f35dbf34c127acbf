/*
 * Runs a timed ending that a story behaviour starts on itself, with the level-cleared panel
 * opening 2 + 3 = 5 s in.
 */
#include "game/story/EndingScene.h"

#include "engine/core/PlayerCues.h"
#include "engine/render/Camera.h"
#include "game/gameplay/GuiManager.h"
#include "game/story/StoryHelpers.h"

namespace bl {

Routine EndingScene(Behaviour& owner, Ref<GameObject> cutScene2, Ref<Camera> gameplayCamera) {
  // The owner may be destroyed during the waits, so the later step goes through this reference,
  // tested first.
  Ref<Behaviour> self = &owner;
  PlayerCues::current().BeginWait(owner, "ending");
  co_await Wait(2);
  story::Show(cutScene2, true);
  story::Enable(gameplayCamera, false);
  co_await Wait(3);
  if (GuiManager* gui = GuiManager::instance.get()) gui->LevelCleared();
  if (self) PlayerCues::current().EndWait(*self);
  co_await Wait(1);
  if (gameplayCamera) {
    gameplayCamera->SetEnabled(true);
    gameplayCamera->farClipPlane = 1;
  }
  story::Show(cutScene2, false);
  co_await NextFrame();
}

}  // namespace bl
