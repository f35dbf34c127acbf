/*
 * Calls the ad manager on every enable; without one the request is dropped.
 */
#include "game/ads/ShowIntersetial.h"

#include "game/ads/AdmobAdsManager.h"

namespace bl {

void ShowIntersetial::OnEnable() {
  if (AdmobAdsManager* m = AdmobAdsManager::Instance.get()) m->ShowInterstitial();
}

}  // namespace bl
