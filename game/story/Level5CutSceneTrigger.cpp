#include "game/story/Level5CutSceneTrigger.h"

#include "engine/core/Engine.h"
#include "engine/core/PlayerCues.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/story/StoryHelpers.h"
#include "packages/vehicle/ChaseCamera.h"

namespace bl {

using story::Enable;
using story::Show;

void Level5CutSceneTrigger::Reflect(Reflector& r) {
  r.field("SteeringImage", SteeringImage)
      .field("instructions", instructions)
      .field("instrucionsText", instrucionsText)
      .field("waypoints", waypoints)
      .field("gameplay", gameplay)
      .field("instructionPanel", instructionPanel)
      .field("cutScene", cutScene)
      .field("cutScenePanel", cutScenePanel)
      .field("gameplayCamera", gameplayCamera)
      .field("carToTakeWorkshop", carToTakeWorkshop);
}

// Started rather than awoken: the level set-up switches the car on after the level.
void Level5CutSceneTrigger::Start() {
  World& world = Engine::Current().world();
  if (GameObject* player = world.FindWithTag("Player")) {
    carRigidbody_ = player->GetComponentInParent<Rigidbody>();
  }
  chain_ = world.FindWithTag("ChainedCarParent");
  if (gameplayCamera) chaseCamera_ = gameplayCamera->gameObject()->GetComponentInParent<ChaseCamera>();
  // The set-up switches the chain off on every other level; this one tows with it.
  Show(chain_, true);
  HitchChain();
  StartCoroutine(ShowCutScene());
  Enable(SteeringImage, false);
}

// The scene holds one chain for all of its car variants: hang it on the chosen car (the
// chain's own root, where the hitch is, at the middle of the front bumper, turned to lead
// off forwards). The broken car is pulled along nose to nose in front of the player's car,
// where the close chase camera of this level keeps it in view.
void Level5CutSceneTrigger::HitchChain() {
  if (!chain_ || !carRigidbody_) return;
  GameObject* car = carRigidbody_->gameObject();
  for (GameObject* g = chain_.get(); g; g = g->parent()) {
    if (g == car) return;  // already on it
  }
  GameObject* hitch = chain_->parent() ? chain_->parent() : chain_.get();
  float front = 2.1f, height = 0.45f;
  if (auto* box = car->GetComponent<BoxCollider>()) {
    front = box->center.z + box->size.z * 0.5f;
    height = box->center.y - box->size.y * 0.5f + 0.45f;
  }
  Transform& t = hitch->transform();
  t.SetParent(&car->transform(), false);
  t.SetLocalPosition({0.f, height, front});
  t.SetLocalRotation(Transform::Euler({0.f, 180.f, 0.f}));
}

Routine Level5CutSceneTrigger::ShowCutScene() {
  PlayerCues::current().BeginWait(*this, "cut-scene");
  Show(gameplay, false);
  Enable(gameplayCamera, false);
  Show(cutScene, true);
  co_await Wait(3);
  if (instrucionsText) instrucionsText->SetText(instructions);
  Show(instructionPanel, true);
  co_await Wait(5);
  Enable(gameplayCamera, true);
  Show(cutScene, false);
  Show(instructionPanel, false);
  Show(cutScenePanel, false);
  if (carToTakeWorkshop) {
    carToTakeWorkshop->SetActive(true);
    if (chain_) {
      Transform& t = carToTakeWorkshop->transform();
      t.SetParent(&chain_->transform(), false);
      t.SetLocalPosition(glm::vec3(0.f));
      t.SetLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
      t.SetLocalScale(glm::vec3(1.f));
    }
  }
  if (carRigidbody_) carRigidbody_->gameObject()->SetActive(true);
  Show(gameplay, true);
  Show(waypoints, true);
  if (chaseCamera_) {
    chaseCamera_->followDistance = 3;
    chaseCamera_->followHeight = 2;
  }
  Enable(SteeringImage, true);
  PlayerCues::current().EndWait(*this);
  co_await NextFrame();
}

}  // namespace bl
