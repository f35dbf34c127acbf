#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace bl {

class Behaviour;
class Camera;
class GameObject;

// The ending of a story level after its bay: 2 s on, the ending set shows through its own
// camera for 3 s, then the level-cleared panel opens; a second later the gameplay camera is
// back but draws only what lies within a metre of it, so the world behind the panel is gone.
Routine EndingScene(Behaviour& owner, Ref<GameObject> cutScene2, Ref<Camera> gameplayCamera);

}  // namespace bl
