#pragma once
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "game/common/StoryEnding.h"

namespace bl {

class Animation;
class Camera;
class Image;

// Story level 7: the phone rings (a shot through its own camera), then the mechanic walks
// up with his tool box; after an instruction the player drives. At the bay an ending scene
// plays and the level-cleared panel opens from inside it.
class Level7Behaviour : public StoryEnding {
 public:
  Ref<Image> SteeringImage;
  Ref<GameObject> waypoints;
  Ref<Camera> gameplayCamera;
  std::string instructions;
  Ref<GameObject> cutScene;
  Ref<GameObject> cutScene2;
  Ref<GameObject> gameControls;
  Ref<GameObject> walkCamera;
  Ref<GameObject> phoneCamera;  // stands on in the scene
  AnimationClip walk;
  Ref<Animation> mechanicAnim;  // its object also carries the (disabled) walker
  Ref<GameObject> toolBox;
  Ref<GameObject> instructionsBox;

  void Start() override;
  void EndingAnim() override;
  int storyLevel() const override { return 7; }
  GameObject* endingScene() const override { return cutScene2.get(); }
  void Reflect(Reflector& r) override;

 private:
  Routine CutSceneRoutine();
  Routine EndingAnimRoutine();
};

}  // namespace bl
