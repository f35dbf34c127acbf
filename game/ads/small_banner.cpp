/*
 * Asks the ad manager for its banner once, at start; if no manager exists by then, it doesn't try
 * again.
 */
#include "game/ads/small_banner.h"

#include "game/ads/AdmobAdsManager.h"

namespace bl {

void small_banner::Reflect(Reflector& r) {
  r.field("bannerType", bannerType).field("adPosition", adPosition, Range::Between(0, 6));
}

void small_banner::Start() {
  AdmobAdsManager* m = AdmobAdsManager::Instance.get();
  if (!m) return;
  if (bannerType == Bannertype::BigBanner) {
    m->showMediumBanner(adPosition);
  } else {
    m->ShowSmallBanner(adPosition);
  }
}

}  // namespace bl
