/*
 * Turns the tyre every frame and picks a hint on enable, passing hint and rotation from one
 * instance to the next through static fields. OnDestroy writes them with the frame number, and
 * OnEnable takes them only while that number is still the current frame.
 */
#include "game/menu/RotateLoadingTyre.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

namespace bl {

void RotateLoadingTyre::Reflect(Reflector& r) {
  r.field("speed", speed).field("hint_text", hint_text).field("hints", hints);
}

void RotateLoadingTyre::OnEnable() {
  if (hints.empty()) {
    Log::Format("RotateLoadingTyre on '{}' has no hints", gameObject()->name());
    return;
  }
  const int count = static_cast<int>(hints.size());
  const bool handedOver = handedFrame_ == Engine::Current().time().frameCount;
  // The handed index is checked against this tyre's own list, which may be shorter: index 7 with 5
  // hints falls back to a random pick.
  hint_ = handedOver && handedHint_ >= 0 && handedHint_ < count ? handedHint_
                                                                 : Random::Global().Range(0, count);
  if (hint_text) hint_text->SetText(hints[static_cast<size_t>(hint_)]);
  if (handedOver) gameObject()->transform().SetLocalRotation(handedTurn_);
}

void RotateLoadingTyre::OnDestroy() {
  // A tyre that never picked a hint has nothing to hand over.
  if (hint_ < 0 || !Engine::HasCurrent()) return;
  handedHint_ = hint_;
  handedTurn_ = gameObject()->transform().localRotation();
  handedFrame_ = Engine::Current().time().frameCount;
}

void RotateLoadingTyre::Update() {
  gameObject()->transform().Rotate({0.f, 0.f, speed * Time::unscaledDeltaTime()});
}

}  // namespace bl
