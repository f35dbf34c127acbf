#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Image;
class Text;

// A one-time event on the road: when the player's car drives into this trigger it shakes,
// the world stands still while an instruction is read (5 s of real time), and then the
// damage bar shows and drains by `damageVal` every 10 s until it is empty. The bar is a
// display only. The world is never left standing still: if the event is cut short (its
// object switched off or its scene unloaded while frozen) the time scale goes back to 1.
class VehicleShaker : public Behaviour {
 public:
  Ref<GameObject> instructionsPanel;
  Ref<Text> instructionsText;
  std::string instructions;
  Ref<GameObject> damageBar;
  Ref<Image> damageBarFiller;  // its fill amount is the bar's level
  float damageVal = 0.1f;

  void OnTriggerEnter(Collider& other) override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  Routine DamageBarRoutine();

 private:
  Routine ShowInstructions(Ref<GameObject> car);
  int freezes_ = 0;  // runs that have stopped the world and not yet restarted it
};

}  // namespace bl
