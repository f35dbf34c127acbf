#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace bl {

class Behaviour;
class Camera;
class GameObject;
class Image;

// What a story's opening takes from the player while its cut-scene plays, and gives back.
struct StoryStage {
  Ref<Camera> gameplayCamera;
  Ref<GameObject> controls;  // the in-play controls
  Ref<Image> steering;       // the controls' steering image
};

// The first step of every story opening: the player is to wait (the autopilot and tests are
// told), and the chase camera, the controls and the steering image go while the cut-scene's
// own cameras film.
void BeginCutScene(Behaviour& owner, const StoryStage& stage);

// The last steps of every story opening: the chase camera is back, the cut-scene set goes,
// the level's route (if any) shows, and the instruction box shows `text` in its body for
// `seconds`; then the box goes, the controls come back and the player drives. Ends a frame
// later.
Routine HandOver(Behaviour& owner, StoryStage stage, Ref<GameObject> cutScene, Ref<GameObject> waypoints,
                 Ref<GameObject> box, std::string text, double seconds);

}  // namespace bl
