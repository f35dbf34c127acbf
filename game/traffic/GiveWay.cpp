/*
 * Entering freezes the car's position and stores its body in `held_`; Cross, called from the
 * panel, later frees that same body.
 */
#include "game/traffic/GiveWay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"
#include "game/traffic/CarHold.h"
#include "game/traffic/InstructionPanel.h"

namespace bl {

void GiveWay::Reflect(Reflector& r) {
  r.field("Spawner", Spawner).field("InstructionPanel", InstructionPanel);
  // Registered as an operation so that content can bind the confirm button to it by name.
  r.op("Cross", this, &GiveWay::Cross);
}

void GiveWay::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  ShowInstructionPanel(InstructionPanel.get(), kMessage);
  if (auto* body = other.gameObject()->GetComponentInParent<Rigidbody>()) {
    held_ = body;
    SetCarHold(*body, CarHold::Full);
  }
}

void GiveWay::Cross() {
  if (GameObject* panel = InstructionPanel.get()) panel->SetActive(false);
  if (GameObject* spawner = Spawner.get()) spawner->SetActive(true);
  // Null if no car has been held yet; confirming then only closes the panel and starts the
  // traffic.
  if (Rigidbody* body = held_.get()) SetCarHold(*body, CarHold::None);
}

}  // namespace bl
