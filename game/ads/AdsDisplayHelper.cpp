/*
 * Turns each request for an ad into a routine that shows the overlay, waits, and then makes its
 * calls on the ad manager. The overlay and the pop-up are made once, hidden, and from then on only
 * switched on and off. The manager is looked up after the wait, so one that has gone by then just
 * means no ad.
 */
#include "game/ads/AdsDisplayHelper.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobAdsManager.h"
#include "packages/tween/TweenAnimation.h"
#include "services/AdSdk.h"
#include "services/Device.h"

namespace bl {
namespace {

AdmobAdsManager* Manager() { return AdmobAdsManager::Instance.get(); }

// A prefab that was not set or could not be made leaves an empty Ref, so the overlay step then
// only waits its two seconds.
void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

GameObject* KeptCopy(const std::string& prefab) {
  if (prefab.empty()) return nullptr;
  GameObject* copy = SceneLoader::InstantiatePrefab(prefab);
  if (!copy) return nullptr;
  copy->SetActive(false);
  Engine::Current().world().DontDestroyOnLoad(copy);
  return copy;
}

}  // namespace

void AdsDisplayHelper::Reflect(Reflector& r) {
  r.field("loadingPanel", loadingPanel).field("errorPopUp", errorPopUp);
  r.op("DisplayAd", this, &AdsDisplayHelper::DisplayAd)
      .op("DisplayBanner", this, &AdsDisplayHelper::DisplayBanner)
      .op("HideRecBanner", this, &AdsDisplayHelper::HideRecBanner)
      .op("DisplayRewardedAd", this, &AdsDisplayHelper::DisplayRewardedAd);
}

void AdsDisplayHelper::Awake() {
  if (instance && instance.get() != this) {
    Engine::Current().world().Destroy(gameObject());
    return;
  }
  instance = this;
  Engine::Current().world().DontDestroyOnLoad(gameObject());
}

void AdsDisplayHelper::Start() {
  if (loadingCanvas) return;
  loadingCanvas = KeptCopy(loadingPanel);
  errorPopUpRef = KeptCopy(errorPopUp);
  if (errorPopUpRef) {
    // KeptCopy has already switched the pop-up off, so the search has to take in inactive objects.
    if (Text* t = errorPopUpRef->GetComponentInChildren<Text>(true)) {
      errorText = t;
      errorTextAnim = t->gameObject()->GetComponent<TweenAnimation>();
    }
  }
}

void AdsDisplayHelper::DisplayAd(bool isInterstitialOnly) {
  // Offline, nothing starts, not even the overlay, and the player is told nothing; a rewarded ad
  // shows an error instead, as the player asked for it.
  if (!Device::IsNetworkReachable()) return;
  StartCoroutine(isInterstitialOnly ? WaitAndDisplayAdInterstitalOnly()
                                    : WaitAndDisplayAdInterstitalAndBanner());
}

void AdsDisplayHelper::DisplayBanner() {
  if (!Device::IsNetworkReachable()) return;
  if (AdmobAdsManager* m = Manager()) m->showRect();
}

void AdsDisplayHelper::HideRecBanner() {
  if (AdmobAdsManager* m = Manager(); m && m->MediumBanner) m->MediumBanner->Hide();
}

void AdsDisplayHelper::DisplayRewardedAd() {
  if (Device::IsNetworkReachable()) {
    StartCoroutine(WaitAndDisplayAdRewardedAD());
  } else {
    StartCoroutine(PopUpError("Internet is not Available!"));
  }
}

Routine AdsDisplayHelper::Overlay() {
  SetActive(loadingCanvas, true);
  co_await Wait(kOverlaySeconds);
  SetActive(loadingCanvas, false);
}

Routine AdsDisplayHelper::WaitAndDisplayAdInterstitalOnly() {
  co_await Overlay();
  if (AdmobAdsManager* m = Manager()) m->ShowInterstitial();
  co_await NextFrame();
}

Routine AdsDisplayHelper::WaitAndDisplayAdInterstitalAndBanner() {
  co_await Overlay();
  if (AdmobAdsManager* m = Manager()) {
    m->ShowInterstitial();
    m->showRect();  // stays on screen after the interstitial, until something hides it
  }
  co_await NextFrame();
}

Routine AdsDisplayHelper::WaitAndDisplayAdRewardedAD() {
  co_await Overlay();
  if (AdmobAdsManager* m = Manager()) m->showRewardedAd();
  co_await NextFrame();
}

// The text is taken by value because the routine goes on after the caller's own string may be
// gone.
Routine AdsDisplayHelper::PopUpError(std::string msg) {
  // A copy that outlives a scene change: the routine may run on a component of the scene.
  Ref<GameObject> popUp = errorPopUpRef;
  // Without this, the first routine's timer would cut the second message short: one that came at 2
  // s would vanish after 1 s instead of 3.
  if (popUp && popUp->activeSelf()) co_return;
  SetActive(popUp, true);
  if (errorTextAnim) errorTextAnim->Restart();
  if (errorText) errorText->SetText(msg);
  Device::Vibrate();
  co_await Wait(kPopUpSeconds);
  SetActive(popUp, false);
}

}  // namespace bl
