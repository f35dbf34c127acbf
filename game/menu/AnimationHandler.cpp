/*
 * Applies animSpeed to the "giftbox" clip of its object's Animation whenever the component is
 * enabled, and logs a message instead when the Animation or the clip is missing.
 */
#include "game/menu/AnimationHandler.h"

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"

namespace bl {

void AnimationHandler::Reflect(Reflector& r) { r.field("animSpeed", animSpeed); }

void AnimationHandler::OnEnable() {
  anim_ = gameObject()->GetComponent<Animation>();
  AnimationState* state = anim_ ? anim_->GetState("giftbox") : nullptr;
  if (!state) {
    Log::Format("AnimationHandler on '{}' finds no \"giftbox\" clip", gameObject()->name());
    return;
  }
  state->speed = animSpeed;
}

}  // namespace bl
