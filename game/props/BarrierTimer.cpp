/*
 * Shows and hides a barrier's countdown picture and restarts its animation. Reflect exposes the
 * fields and the two operations by name and adds a content check that the clip can be found on the
 * picture's object.
 */
#include "game/props/BarrierTimer.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace bl {

void BarrierTimer::Reflect(Reflector& r) {
  r.field("animationName", animationName).field("timerUI", timerUI).field("timerBg", timerBg);
  // The countdown plays on timerUI's own Animation.
  r.later("timerUI", [this]() -> std::string {
    // An empty result means no complaint. With the picture or the clip unset there is nothing to
    // compare.
    if (!timerUI || !animationName) return {};
    if (auto* player = timerUI->gameObject()->GetComponent<Animation>()) {
      // Clips are matched by name, first the player's main clip and then its list, because
      // ShowTimer also plays by name.
      if (player->clip && player->clip.name() == animationName.name()) return {};
      for (const auto& c : player->clips) {
        if (c && c.name() == animationName.name()) return {};
      }
    }
    return Unknown(ValueText(timerUI->gameObject()->name()),
                   "an object whose Animation holds the clip \"" + animationName.name() + "\"");
  });
  r.op("ShowTimer", this, &BarrierTimer::ShowTimer);
  r.op("ResetTimer", this, &BarrierTimer::ResetTimer);
}

void BarrierTimer::ShowTimer() {
  if (timerUI) timerUI->SetEnabled(true);
  if (timerBg) timerBg->SetEnabled(true);
  // The images are already on by now, so without a clip the picture still shows, just without a
  // moving count.
  if (!timerUI || !animationName) return;
  if (auto* player = timerUI->gameObject()->GetComponent<Animation>()) {
    // From the top each time the barrier closes, even if the last count was cut short.
    player->Stop(animationName.name());
    player->Play(animationName.name());
  }
}

void BarrierTimer::ResetTimer() {
  if (timerUI) timerUI->SetEnabled(false);
  if (timerBg) timerBg->SetEnabled(false);
}

}  // namespace bl
