#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

// On the 3D driving-licence card: a tap puts the licence away and gives the interface back
// to the whole screen.
class cubeClick : public Behaviour, public PointerHandler {
 public:
  std::vector<Ref<GameObject>> licenses;
  Ref<GameObject> LicenseCamera;
  Ref<GameObject> Canvas;
  Ref<GameObject> BG;

  void OnTapped(const PointerEventData&) override;
  void PutAway();

  void Reflect(Reflector& r) override;
};

}  // namespace bl
