#include "game/menu/LoadingBarFill.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

namespace bl {

void LoadingBarFill::Reflect(Reflector& r) {
  r.field("loading_bar", loading_bar).field("speed", speed, Range::Between(1, 1000));
}

void LoadingBarFill::OnEnable() {
  if (loading_bar && handedFrame_ == Engine::Current().time().frameCount) {
    loading_bar->SetFillAmount(handedFill_);
  }
}

void LoadingBarFill::Update() {
  Image* bar = loading_bar.get();
  if (!bar) return;
  if (bar->fillAmount() < 1.f) {
    bar->SetFillAmount(bar->fillAmount() + Time::unscaledDeltaTime() * static_cast<float>(speed));
  } else if (!called_) {
    reset_ = StartCoroutine(ResetBar());
  }
  // Noted every frame rather than when the scene goes: by then the bar it points at reads
  // absent. A bar enabled in the frame of a swap carries on from here.
  handedFill_ = bar->fillAmount();
  handedFrame_ = Engine::Current().time().frameCount;
}

void LoadingBarFill::OnDisable() {
  // The hold ends with the widget; shown again, a full bar holds and empties afresh
  // instead of staying full for good.
  if (Engine::HasCurrent()) StopCoroutine(reset_);
  called_ = false;
}

Routine LoadingBarFill::ResetBar() {
  called_ = true;
  co_await WaitRealtime(0.3);
  if (loading_bar) loading_bar->SetFillAmount(0.f);
  called_ = false;
}

}  // namespace bl
