/*
 * Ties a banner to its object's active state: enabling shows the kind named by bannerType,
 * disabling hides that kind, and without a manager neither does anything.
 */
#include "game/ads/PanelAd.h"

#include "game/ads/AdmobAdsManager.h"

namespace bl {

void PanelAd::Reflect(Reflector& r) {
  r.field("bannerType", bannerType).field("adPosition", adPosition, Range::Between(0, 6));
}

void PanelAd::OnEnable() {
  AdmobAdsManager* m = AdmobAdsManager::Instance.get();
  if (!m) return;
  if (bannerType == Bannertype::BigBanner) {
    m->showMediumBanner(adPosition);
  } else {
    m->ShowSmallBanner(adPosition);
  }
}

// Also when the panel's object is destroyed (OnDisable comes first).
void PanelAd::OnDisable() {
  AdmobAdsManager* m = AdmobAdsManager::Instance.get();
  if (!m) return;
  // Read afresh here, so bannerType must not change while enabled, or the other banner gets
  // hidden.
  if (bannerType == Bannertype::BigBanner) {
    m->HideMediumBannerEvent();
  } else {
    m->HideSmallBannerEvent();
  }
}

}  // namespace bl
