#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody.h"

namespace bl {

class Camera;
class ChaseCamera;
class Image;
class Text;

// Story level 5: a car is towed to the workshop. The level opens on a cut-scene with its own
// camera; then the car to be towed is hung on the tow chain behind the player's car and the
// player gets the controls. The level ends at its bay the ordinary way. The chain (the
// object tagged "ChainedCarParent", under the chain's hitch) is hung on the front of
// whichever car the player drives.
class Level5CutSceneTrigger : public Behaviour {
 public:
  Ref<Image> SteeringImage;
  std::string instructions;
  Ref<Text> instrucionsText;
  Ref<GameObject> waypoints;
  Ref<GameObject> gameplay;
  Ref<GameObject> instructionPanel;
  Ref<GameObject> cutScene;
  Ref<GameObject> cutScenePanel;
  Ref<Camera> gameplayCamera;
  Ref<GameObject> carToTakeWorkshop;

  void Start() override;
  void Reflect(Reflector& r) override;

  Rigidbody* carRigidbody() const { return carRigidbody_.get(); }
  GameObject* chain() const { return chain_.get(); }

 private:
  Routine ShowCutScene();
  void HitchChain();

  Ref<Rigidbody> carRigidbody_;  // among the parents of the object tagged "Player"
  Ref<GameObject> chain_;        // the object tagged "ChainedCarParent"
  Ref<ChaseCamera> chaseCamera_;
};

}  // namespace bl
