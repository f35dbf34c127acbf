#include "game/gameplay/SteeringAdjustment.h"

#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/core/UserSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/gameplay/GameManager.h"

namespace bl {

namespace {

void Show(const std::vector<Ref<GameObject>>& list, size_t i, bool on) {
  if (i < list.size() && list[i]) list[i]->SetActive(on);
}

// A widget's place is its anchoring as much as its position: a place on the far side of a
// screen of any width is an anchor there, so a widget takes both from the marker.
void MoveTo(Transform& widget, const Transform& place) {
  auto* to = widget.gameObject()->GetComponent<RectTransform>();
  auto* from = place.gameObject()->GetComponent<RectTransform>();
  if (to && from) {
    to->anchorMin = from->anchorMin;
    to->anchorMax = from->anchorMax;
    to->pivot = from->pivot;
    to->anchoredPosition = from->anchoredPosition;
    widget.SetLocalPosition(place.localPosition());
    return;
  }
  widget.SetPosition(place.position());
}

}  // namespace

void SteeringAdjustment::Reflect(Reflector& r) {
  r.field("Steering", Steering)
      .field("Buttons", Buttons)
      .field("_steering", _steering)
      .field("defaultPos", defaultPos)
      .field("Pos2", Pos2);
  r.op("ChangeSteeringDir", this, &SteeringAdjustment::ChangeSteeringDir)
      .op("Leftsteeringfunc", this, &SteeringAdjustment::Leftsteeringfunc)
      .op("Rightsteeringfunc", this, &SteeringAdjustment::Rightsteeringfunc);
}

void SteeringAdjustment::Start() {
  if (UserSettings::Current().leftHanded) Swap();
}

// The settings screen can change the side during a level (from the pause panel).
void SteeringAdjustment::Update() {
  if (UserSettings::Current().leftHanded != (posNum_ == 1)) Swap();
}

void SteeringAdjustment::ChangeSteeringDir() {
  if (!Swap()) return;
  UserSettings s = UserSettings::Current();
  s.leftHanded = posNum_ == 1;
  UserSettings::Apply(s);
}

bool SteeringAdjustment::Swap() {
  // The lesson points at the right-handed set and holds its pedal: a swap would hide both.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->isTutorial) return false;
  const int old = posNum_;
  posNum_ = 1 - posNum_;
  const Ref<Transform>& to = old == 0 ? Pos2 : defaultPos;
  if (_steering && to) MoveTo(_steering->transform(), *to);
  Show(Buttons, old == 0 ? 1 : 0, true);
  Show(Buttons, old == 0 ? 0 : 1, false);
  return true;
}

void SteeringAdjustment::Leftsteeringfunc() {
  if (_steering) _steering->SetEnabled(false);
  Show(Steering, 0, false);
  Show(Steering, 1, true);
  Show(Buttons, 0, false);
  Show(Buttons, 1, true);
}

void SteeringAdjustment::Rightsteeringfunc() {
  if (_steering) _steering->SetEnabled(true);
  Show(Steering, 1, false);
  Show(Buttons, 1, false);
  Show(Buttons, 0, true);
}

}  // namespace bl
