/*
 * Hands the five ids to the reflector, each under its member's own name, so that scene data can
 * set them.
 */
#include "game/ads/AdmobId.h"

#include "engine/core/Reflector.h"

namespace bl {

void AdmobId::Reflect(Reflector& r) {
  r.field("ADMOB_APP_ID", ADMOB_APP_ID)
      .field("ADMOB_INTERTITIAL_AD_ID", ADMOB_INTERTITIAL_AD_ID)
      .field("ADMOB_BANNER_AD_ID", ADMOB_BANNER_AD_ID)
      .field("ADMOB_BIG_BANNER_AD_ID", ADMOB_BIG_BANNER_AD_ID)
      .field("ADMOB_REWARDED_AD_ID", ADMOB_REWARDED_AD_ID);
}

}  // namespace bl
