/*
 * Brackets a story's cut-scene: one function takes away the player's view and controls and opens a
 * wait cue, and a routine later gives them back and closes it.
 */
#include "game/story/StoryOpening.h"

#include "engine/core/PlayerCues.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/story/StoryHelpers.h"

namespace bl {

void BeginCutScene(Behaviour& owner, const StoryStage& stage) {
  PlayerCues::current().BeginWait(owner, "cut-scene");
  story::Show(stage.controls, false);
  story::Enable(stage.gameplayCamera, false);
  story::Enable(stage.steering, false);
}

Routine HandOver(Behaviour& owner, StoryStage stage, Ref<GameObject> cutScene, Ref<GameObject> waypoints,
                 Ref<GameObject> box, std::string text, double seconds) {
  // The owner may be destroyed during the wait, so it is held by a Ref and tested before its cue
  // is ended.
  Ref<Behaviour> self = &owner;
  story::Enable(stage.gameplayCamera, true);
  story::Show(cutScene, false);
  story::Show(waypoints, true);
  story::Show(box, true);
  story::PutText(box, text);
  co_await Wait(seconds);
  story::Show(box, false);
  story::Show(stage.controls, true);
  story::Enable(stage.steering, true);
  if (self) PlayerCues::current().EndWait(*self);
  co_await NextFrame();
}

}  // namespace bl
