#pragma once
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "game/common/StoryEnding.h"

namespace bl {

class Animator;
class Camera;
class Image;

// Story level 6: a short opening shot, an instruction, then the drive; at the bay the boy
// of the ending scene rejoices and the level-cleared panel opens from inside that scene.
class Level6Behaviour : public StoryEnding {
 public:
  Ref<Image> SteeringImage;
  Ref<Camera> gameplayCamera;
  Ref<GameObject> gameplay;
  Ref<GameObject> cutScene1;  // stands on in the scene
  Ref<GameObject> cutScene2;
  Ref<Animator> boyAnim;      // has the state "Excited"
  AnimationClip joyfullAnim;  // only its length is used
  Ref<GameObject> instructionBox;
  std::string instructions;

  void Start() override;
  // Called by the level's bay: starts the ending and returns at once.
  void EndingAnim() override;
  int storyLevel() const override { return 6; }
  GameObject* endingScene() const override { return cutScene2.get(); }
  void Reflect(Reflector& r) override;

 private:
  Routine CutSceneRoutine();
  Routine EndingAnimRoutine();
};

}  // namespace bl
