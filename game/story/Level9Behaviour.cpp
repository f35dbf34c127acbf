/*
 * Plays a short opening in which a character sets off, then hands over to the player; the ending
 * is the shared EndingScene routine. Start marks the bay first, so the bay can call EndingAnim
 * when the level is done. BeginCutScene and HandOver receive the same stage and frame the timed
 * steps between them.
 */
#include "game/story/Level9Behaviour.h"

#include "engine/animation/Animation.h"
#include "engine/core/Reflector.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/gameplay/ParkingScenario.h"
#include "game/story/EndingScene.h"
#include "game/story/StoryHelpers.h"
#include "game/story/StoryOpening.h"

namespace bl {

void Level9Behaviour::Reflect(Reflector& r) {
  r.field("SteeringImage", SteeringImage)
      .field("waypoints", waypoints)
      .field("gameControls", gameControls)
      .field("gameplayCamera", gameplayCamera)
      .field("cutScene", cutScene)
      .field("cutScene2", cutScene2)
      .field("instructionsBox", instructionsBox)
      .field("instructions", instructions)
      .field("waypointSystem", waypointSystem);
  r.op("EndingAnim", this, &Level9Behaviour::EndingAnim);
}

void Level9Behaviour::Start() {
  // The level's bay hands its ending to this story, so a level file need only add the story.
  if (auto* bay = story::LevelBay<ParkingScenario>(gameObject())) bay->isLevel9EndAnim = true;
  StartCoroutine(CutSceneRoutine());
}

void Level9Behaviour::EndingAnim() { StartCoroutine(EndingAnimRoutine()); }

// Passes on the shared routine without awaiting anything, so the ending's timing lies wholly in
// EndingScene.
Routine Level9Behaviour::EndingAnimRoutine() { return EndingScene(*this, cutScene2, gameplayCamera); }

Routine Level9Behaviour::CutSceneRoutine() {
  const StoryStage stage{gameplayCamera, gameControls, SteeringImage};
  BeginCutScene(*this, stage);
  co_await Wait(1.8);
  // Without a walker this step is skipped, but the waits are not: the hand-over still begins 4.8 s
  // in, from 1.8 s plus 3 s.
  if (waypointSystem) {
    GameObject* walkerObj = waypointSystem->gameObject();
    if (auto* anim = walkerObj->GetComponent<Animation>()) anim->Play();
    // A reference to the object rather than the walker itself still finds the walker.
    Behaviour* walker = story::FindWalker(walkerObj);
    (walker ? walker : waypointSystem.get())->SetEnabled(true);
  }
  co_await Wait(3);
  co_await HandOver(*this, stage, cutScene, waypoints, instructionsBox, instructions, 5);
}

}  // namespace bl
