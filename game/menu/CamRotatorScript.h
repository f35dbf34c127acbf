#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

class ChaseCamera;

// A drag area that hands the player's drags to the vehicle controller's camera, which
// orbits the car; and a switch for one object that buttons show and hide.
class CamRotatorScript : public Behaviour, public PointerHandler {
 public:
  Ref<GameObject> cam;          // carries the ChaseCamera
  Ref<GameObject> rotator_Obj;  // shown and hidden by buttons

  void Awake() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void Activate_Rotator_Obj(bool on);

  ChaseCamera* camera() const;
  void Reflect(Reflector& r) override;

 private:
  Ref<ChaseCamera> camera_;
};

}  // namespace bl
