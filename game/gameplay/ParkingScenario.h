#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Animation;
class AudioSource;
class Camera;

// The parking bay of a "Career" level. The player's car entering it is held in place, the
// camera moves, confetti flies, "Career" progress and the coins are recorded and the
// level-cleared panel opens; a story level's bay hands the ending to its story instead.
class ParkingScenario : public Behaviour {
 public:
  Ref<GameObject> gameControls;  // its tween plays once at arrival
  std::vector<Ref<GameObject>> confettis;
  bool isLevel6EndAnim = false;
  bool isLevel7EndAnim = false;
  bool isLevel9EndAnim = false;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void Reflect(Reflector& r) override;

 private:
  Routine Completion(double wait, bool showPanel);
  bool arrived_ = false;
  bool recorded_ = false;  // the clear reached the store

  Ref<Animation> cameraAnim;  // on the scene object named "Camera"
  Ref<Camera> camera_;        // the camera on that object, which draws the level
  Ref<AudioSource> successSFX;
};

}  // namespace bl
