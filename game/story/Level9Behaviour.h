#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "game/common/StoryEnding.h"

namespace bl {

class Camera;
class Image;

// Story level 9: a character walks up in the opening; after an instruction the player
// drives. At the bay an ending scene plays and the level-cleared panel opens from inside it.
class Level9Behaviour : public StoryEnding {
 public:
  Ref<Image> SteeringImage;
  Ref<GameObject> waypoints;
  Ref<GameObject> gameControls;
  Ref<Camera> gameplayCamera;
  Ref<GameObject> cutScene;
  Ref<GameObject> cutScene2;
  Ref<GameObject> instructionsBox;
  std::string instructions;
  // The character's walker; its object also carries the animation whose default clip plays.
  Ref<Behaviour> waypointSystem;

  void Start() override;
  void EndingAnim() override;
  int storyLevel() const override { return 9; }
  GameObject* endingScene() const override { return cutScene2.get(); }
  void Reflect(Reflector& r) override;

 private:
  Routine CutSceneRoutine();
  Routine EndingAnimRoutine();
};

}  // namespace bl
