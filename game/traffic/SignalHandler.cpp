/*
 * Switches a pair of scene objects on when the player's collider leaves the trigger, and off again
 * through a reflected operation.
 */
#include "game/traffic/SignalHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Collider.h"

namespace bl {

void SignalHandler::Reflect(Reflector& r) {
  r.field("IndicatorsCheckers", IndicatorsCheckers);
  r.count("IndicatorsCheckers", IndicatorsCheckers.size(), Range::AtLeast(2));
  r.op("DiableCheckers", this, &SignalHandler::DiableCheckers);
}

void SignalHandler::SetCheckers(bool on) {
  // With three entries the third is left alone; a shorter list or an unset reference is passed
  // over.
  for (size_t i = 0; i < 2 && i < IndicatorsCheckers.size(); ++i) {
    if (GameObject* c = IndicatorsCheckers[i].get()) c->SetActive(on);
  }
}

void SignalHandler::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) SetCheckers(true);
}

void SignalHandler::DiableCheckers() { SetCheckers(false); }

}  // namespace bl
