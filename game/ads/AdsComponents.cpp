/*
 * Ties the ad components to the names scenes use for them. The game's own components are
 * registered first, so one call covers both sets.
 */
#include "game/ads/AdsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ads/ADManager.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsDisplayHelper.h"
#include "game/ads/PanelAd.h"
#include "game/ads/ShowIntersetial.h"
#include "game/ads/small_banner.h"
#include "game/common/GameComponents.h"

namespace bl {

void RegisterAdsComponents() {
  static bool done = false;
  if (done) return;
  // Set before the work, so a call that came back here from RegisterGameComponents would return at
  // once.
  done = true;
  RegisterGameComponents();
  auto& r = ComponentRegistry::Get();
  r.Register<AdmobAdsManager>("AdmobAdsManager");
  r.Register<AdsDisplayHelper>("AdsDisplayHelper");
  r.Register<PanelAd>("PanelAd");
  r.Register<small_banner>("small_banner");
  r.Register<ShowIntersetial>("ShowIntersetial");
  r.Register<ADManager>("ADManager");
}

}  // namespace bl
