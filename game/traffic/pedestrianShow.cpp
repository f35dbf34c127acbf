/*
 * Runs a zone in two stages: the player's entry shows a message and puts a full hold on the car's
 * body, then the reflected Cross operation swaps the cameras and activates the crossing objects.
 * Cross leaves the hold in place.
 */
#include "game/traffic/pedestrianShow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "game/traffic/CarHold.h"
#include "game/traffic/InstructionPanel.h"

namespace bl {

void pedestrianShow::Reflect(Reflector& r) {
  r.field("gameplayCamera", gameplayCamera).field("camera", camera);
  r.field("Pedestrian", Pedestrian).field("Cube1", Cube1).field("Cube2", Cube2);
  r.field("InstructionPanel", InstructionPanel);
  r.op("Cross", this, &pedestrianShow::Cross);
}

void pedestrianShow::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  ShowInstructionPanel(InstructionPanel.get(), kMessage);
  // Searched upwards because the collider may sit on a child of the car; if no body is found, the
  // message still shows.
  if (auto* body = other.gameObject()->GetComponentInParent<Rigidbody>()) {
    SetCarHold(*body, CarHold::Full);
  }
}

void pedestrianShow::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) gameObject()->SetActive(false);
}

void pedestrianShow::Cross() {
  auto set = [](const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
  };
  set(InstructionPanel, false);
  set(gameplayCamera, false);
  set(camera, true);
  set(Pedestrian, true);
  set(Cube1, true);
  set(Cube2, true);
}

}  // namespace bl
