/*
 * Runs the event as two chained routines: the trigger starts one that shakes the car and freezes
 * game time around the instruction, and that one starts the second, which drains the bar in steps.
 * A count of open freezes ties the first routine to OnDisable.
 */
#include "game/story/VehicleShaker.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/story/StoryHelpers.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenAnimation.h"

namespace bl {

void VehicleShaker::Reflect(Reflector& r) {
  r.field("instructionsPanel", instructionsPanel)
      .field("instructionsText", instructionsText)
      .field("instructions", instructions)
      .field("damageBar", damageBar)
      .field("damageBarFiller", damageBarFiller)
      // A fill runs from 0 to 1; 0 or less is a bar that only punches.
      .field("damageVal", damageVal, Range::Between(-1, 1));
}

void VehicleShaker::OnTriggerEnter(Collider& other) {
  if (!other.gameObject()->CompareTag("Player")) return;
  StartCoroutine(ShowInstructions(other.gameObject()));
}

void VehicleShaker::OnDisable() {
  // A routine cut off during the freeze would leave every game-time timer of the level
  // (loading waits included) standing for good.
  if (freezes_ > 0) {
    freezes_ = 0;
    Time::SetTimeScale(1);
  }
}

Routine VehicleShaker::ShowInstructions(Ref<GameObject> car) {
  if (car) {
    if (auto* shake = car->GetComponentInParent<TweenAnimation>()) shake->Play();
  }
  co_await Wait(1.5);
  story::Show(instructionsPanel, true);
  if (instructionsText) instructionsText->SetText(instructions);
  Time::SetTimeScale(0);
  ++freezes_;
  // Real time, because a game-time wait would never end at time scale 0.
  co_await WaitRealtime(5);
  Time::SetTimeScale(1);
  freezes_ = std::max(0, freezes_ - 1);
  story::Show(instructionsPanel, false);
  for (Collider* c : gameObject()->GetComponents<Collider>()) {
    if (c->isTrigger) c->SetEnabled(false);
  }
  StartCoroutine(DamageBarRoutine());
  co_await NextFrame();
}

Routine VehicleShaker::DamageBarRoutine() {
  story::Show(damageBar, true);
  while (damageBarFiller && damageBarFiller->fillAmount() > 0) {
    if (damageBar) Tween::PunchScale(damageBar.get(), glm::vec3(0.3f), 1.f);
    // A step from 1 with damageVal 0.3 aims at 0.7; a damageVal of 0 or less puts the target at or
    // above the fill, which skips the drain.
    const float target = damageBarFiller->fillAmount() - damageVal;
    while (damageBarFiller && damageBarFiller->fillAmount() > target &&
           damageBarFiller->fillAmount() > 0) {
      co_await EndOfFrame();
      if (!damageBarFiller) co_return;
      const float fill = damageBarFiller->fillAmount();
      const float t = std::clamp(Time::deltaTime(), 0.f, 1.f);
      // Lowers the fill by damageVal times the frame's seconds, so a step takes about one second:
      // 0.3 at 60 frames a second is 0.005 a frame. The clamp on t stops one long frame from
      // taking more than damageVal.
      damageBarFiller->SetFillAmount(glm::mix(fill, fill - damageVal, t));
    }
    co_await Wait(10);
  }
  co_await NextFrame();
}

}  // namespace bl
