/*
 * Shows one banner in the top-left corner from start-up, on an object kept across scene loads.
 * Hiding keeps the view, while showing again builds a new view and loads it afresh, with the test
 * id or the real one as the setting stands at that moment.
 */
#include "game/ads/ADManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"

namespace bl {

void ADManager::Reflect(Reflector& r) {
  r.field("enableTestAds", enableTestAds)
      .field("bannerTestId", bannerTestId)
      .field("leftBannerId", leftBannerId);
  r.op("ShowBannerTop_Left", this, &ADManager::ShowBannerTop_Left)
      .op("HideBannerTop_Left", this, &ADManager::HideBannerTop_Left);
}

void ADManager::Start() {
  instance = this;
  Engine::Current().world().DontDestroyOnLoad(gameObject());
  ShowBannerTop_Left();
}

void ADManager::Update() {
  if (Engine::Current().world().FindObjectsOfType<ADManager>().size() >= 2) {
    Engine::Current().world().Destroy(gameObject());
  }
}

void ADManager::OnDestroy() {
  if (Top_LeftbannerView) Top_LeftbannerView->Destroy();
}

void ADManager::ShowBannerTop_Left() {
  AdSdk::EnsurePump();
  // The old view goes before the pointer is overwritten, as nothing here could hide or destroy it
  // afterwards.
  if (Top_LeftbannerView) Top_LeftbannerView->Destroy();
  Top_LeftbannerView = AdSdk::service().CreateBanner(enableTestAds ? bannerTestId : leftBannerId,
                                                     AdSize::Banner, AdPosition::TopLeft);
  Top_LeftbannerView->Load(AdRequest{});
}

void ADManager::HideBannerTop_Left() {
  if (Top_LeftbannerView) Top_LeftbannerView->Hide();
}

}  // namespace bl
