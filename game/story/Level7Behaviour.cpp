/*
 * Plays a two-shot opening, then hands the level to the player, and leaves the ending to the
 * shared EndingScene routine. Start marks the bay before the opening begins, and the bay later
 * comes back through EndingAnim. The same stage goes to BeginCutScene and HandOver.
 */
#include "game/story/Level7Behaviour.h"

#include "engine/animation/Animation.h"
#include "engine/core/Reflector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/gameplay/ParkingScenario.h"
#include "game/story/EndingScene.h"
#include "game/story/StoryHelpers.h"
#include "game/story/StoryOpening.h"

namespace bl {

using story::Enable;
using story::Show;

void Level7Behaviour::Reflect(Reflector& r) {
  r.field("SteeringImage", SteeringImage)
      .field("waypoints", waypoints)
      .field("gameplayCamera", gameplayCamera)
      .field("instructions", instructions)
      .field("cutScene", cutScene)
      .field("cutScene2", cutScene2)
      .field("gameControls", gameControls)
      .field("walkCamera", walkCamera)
      .field("phoneCamera", phoneCamera)
      .field("walk", walk)
      .field("mechanicAnim", mechanicAnim)
      .field("toolBox", toolBox)
      .field("instructionsBox", instructionsBox);
  r.op("EndingAnim", this, &Level7Behaviour::EndingAnim);
}

void Level7Behaviour::Start() {
  // The level's bay hands its ending to this story, so a level file need only add the story.
  if (auto* bay = story::LevelBay<ParkingScenario>(gameObject())) bay->isLevel7EndAnim = true;
  StartCoroutine(CutSceneRoutine());
}

void Level7Behaviour::EndingAnim() { StartCoroutine(EndingAnimRoutine()); }

// Not a coroutine itself: it returns the shared routine, which StartCoroutine then runs with this
// object as owner.
Routine Level7Behaviour::EndingAnimRoutine() { return EndingScene(*this, cutScene2, gameplayCamera); }

Routine Level7Behaviour::CutSceneRoutine() {
  const StoryStage stage{gameplayCamera, gameControls, SteeringImage};
  BeginCutScene(*this, stage);
  // The stage does not include the waypoints, so they are hidden separately here and passed to
  // HandOver below.
  Show(waypoints, false);
  co_await Wait(5);  // the phone-call shot
  Show(phoneCamera, false);
  Show(walkCamera, true);
  if (mechanicAnim) {
    // An empty clip skips only the animation; the walker is still enabled, so the mechanic moves
    // either way.
    if (walk) mechanicAnim->Play(walk.name());
    if (Behaviour* walker = story::FindWalker(mechanicAnim->gameObject())) walker->SetEnabled(true);
  }
  Show(toolBox, true);
  // With the 5 s phone shot, this puts the hand-over 8 s after the opening began.
  co_await Wait(3);
  co_await HandOver(*this, stage, cutScene, waypoints, instructionsBox, instructions, 7);
}

}  // namespace bl
