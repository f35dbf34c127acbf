/*
 * Starts one tween on its object at each enable, chosen by the flags, and undoes its effect at
 * disable. Awake records the rest pose, so it has to run before any tween moves the object.
 * OnDisable then puts that pose back for the next showing.
 */
#include "game/menu/UIAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenSystem.h"

namespace bl {

void UIAnimator::Reflect(Reflector& r) {
  r.field("targetPosition", targetPosition)
      .field("scaleTime", scaleTime, Range::Between(0, 3600))
      .field("delay", delay, Range::Between(0, 3600))
      .field("isMove", isMove)
      .field("isScaleUp", isScaleUp)
      .field("isRotate", isRotate)
      .field("isLoop", isLoop);
}

void UIAnimator::Awake() {
  const Transform& t = gameObject()->transform();
  restPosition_ = t.localPosition();
  restScale_ = t.localScale();
  restRotation_ = t.localRotation();
}

void UIAnimator::OnEnable() {
  GameObject* go = gameObject();
  Transform& t = go->transform();
  TweenArgs a;
  a.time = scaleTime;
  a.ignoretimescale = true;
  if (isMove && isScaleUp) {
    // ScaleTo runs from the current scale, so zeroing it first makes the widget grow from nothing.
    t.SetLocalScale(glm::vec3(0.f));
    a.scale = glm::vec3(1.f);
    a.easetype = Ease::Linear;
    Tween::ScaleTo(go, a);
  } else if (isMove && isRotate) {
    a.amount = targetPosition;
    Tween::ShakeRotation(go, a);
  } else if (isMove) {
    // MoveFrom ends at the position the object has now, which is why the rest position must be
    // back before each showing.
    a.position = targetPosition;  // the library's default ease
    Tween::MoveFrom(go, a);
  } else if (isLoop) {
    // The scale is not zeroed here, so the pulse swings between the rest scale and 1.
    a.scale = glm::vec3(1.f);
    a.easetype = Ease::Spring;
    a.looptype = LoopType::pingPong;
    a.delay = delay;
    Tween::ScaleTo(go, a);
  } else {
    t.SetLocalScale(glm::vec3(0.f));
    a.scale = glm::vec3(1.f);
    a.easetype = Ease::Spring;
    Tween::ScaleTo(go, a);
  }
}

void UIAnimator::OnDisable() {
  // Going with the engine, there are no tweens left to stop (and none to be made).
  if (!TweenSystem::Find()) return;
  GameObject* go = gameObject();
  // Stopped before the pose is restored, or a running tween could write over it.
  Tween::Stop(go);
  Transform& t = go->transform();
  t.SetLocalPosition(restPosition_);
  t.SetLocalScale(restScale_);
  t.SetLocalRotation(restRotation_);
}

}  // namespace bl
