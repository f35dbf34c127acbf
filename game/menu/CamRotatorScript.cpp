/*
 * Passes the three drag events of its area on to a ChaseCamera that Awake looks up once on `cam`.
 * A `cam` set after Awake is not looked up again, so it has no effect on the drags.
 */
#include "game/menu/CamRotatorScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "packages/vehicle/ChaseCamera.h"

namespace bl {

void CamRotatorScript::Reflect(Reflector& r) {
  r.field("cam", cam).field("rotator_Obj", rotator_Obj);
  r.op("Activate_Rotator_Obj", this, &CamRotatorScript::Activate_Rotator_Obj);
}

ChaseCamera* CamRotatorScript::camera() const { return camera_.get(); }

void CamRotatorScript::Awake() {
  // Without a `cam`, camera_ stays empty and drags are dropped.
  if (cam) camera_ = cam->GetComponent<ChaseCamera>();
}

void CamRotatorScript::OnBeginDrag(const PointerEventData& e) {
  if (auto* c = camera_.get()) c->OnBeginDrag(e);
}

void CamRotatorScript::OnDrag(const PointerEventData& e) {
  if (auto* c = camera_.get()) c->OnDrag(e);
}

void CamRotatorScript::OnEndDrag(const PointerEventData& e) {
  if (auto* c = camera_.get()) c->OnEndDrag(e);
}

void CamRotatorScript::Activate_Rotator_Obj(bool on) {
  if (rotator_Obj) rotator_Obj->SetActive(on);
}

}  // namespace bl
