/*
 * Plays the level's opening and, when the bay calls EndingAnim, its ending. Both are routines, so
 * Start and EndingAnim return while the scenes play on. The opening passes one stage to
 * BeginCutScene and then to HandOver; the ending switches its objects itself and opens the
 * level-cleared panel before its last camera change.
 */
#include "game/story/Level6Behaviour.h"

#include "engine/animation/Animator.h"
#include "engine/core/PlayerCues.h"
#include "engine/core/Reflector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/ParkingScenario.h"
#include "game/story/StoryHelpers.h"
#include "game/story/StoryOpening.h"

namespace bl {

using story::Enable;
using story::Show;

void Level6Behaviour::Reflect(Reflector& r) {
  r.field("SteeringImage", SteeringImage)
      .field("gameplayCamera", gameplayCamera)
      .field("gameplay", gameplay)
      .field("cutScene1", cutScene1)
      .field("cutScene2", cutScene2)
      .field("boyAnim", boyAnim)
      .field("joyfullAnim", joyfullAnim)
      .field("instructionBox", instructionBox)
      .field("instructions", instructions);
  r.op("EndingAnim", this, &Level6Behaviour::EndingAnim);
}

void Level6Behaviour::Start() {
  // The level's bay hands its ending to this story, so a level file need only add the story.
  if (auto* bay = story::LevelBay<ParkingScenario>(gameObject())) bay->isLevel6EndAnim = true;
  StartCoroutine(CutSceneRoutine());
}

void Level6Behaviour::EndingAnim() { StartCoroutine(EndingAnimRoutine()); }

Routine Level6Behaviour::CutSceneRoutine() {
  const StoryStage stage{gameplayCamera, gameplay, SteeringImage};
  BeginCutScene(*this, stage);
  co_await Wait(7);  // the boy waves
  // The empty argument stands where levels with waypoints pass them; this level has none.
  co_await HandOver(*this, stage, cutScene1, {}, instructionBox, instructions, 7);
}

Routine Level6Behaviour::EndingAnimRoutine() {
  // The wait announced here stays open until the panel has been requested, so each path through
  // the routine must reach EndWait.
  PlayerCues::current().BeginWait(*this, "ending");
  Show(gameplay, false);
  co_await Wait(2);
  Show(cutScene2, true);
  // No wait separates this from showing the ending set, so both changes fall in the same frame.
  Enable(gameplayCamera, false);
  // The clip's length sets the pace: with a 2 s clip, "Excited" begins 4 s into the ending and the
  // panel opens at 7 s.
  co_await Wait(joyfullAnim.length());
  if (boyAnim) boyAnim->CrossFade("Excited", 0.1f);
  co_await Wait(3);
  if (GuiManager* gui = GuiManager::instance.get()) gui->LevelCleared();
  PlayerCues::current().EndWait(*this);
  co_await Wait(1);
  // The panel covers the level now: draw nothing of the world behind it.
  if (gameplayCamera) {
    gameplayCamera->SetEnabled(true);
    gameplayCamera->farClipPlane = 1;
  }
  Show(cutScene2, false);
  co_await NextFrame();
}

}  // namespace bl
