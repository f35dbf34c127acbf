#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// The ad display policy as the menu and the HUD call it. The policy itself (its overlay,
// its banners, the ad service behind it) comes with the advertising subsystem; until a
// scene holds one, `instance` stays empty and every caller skips its request.
class AdsDisplayHelper : public Behaviour {
 public:
  static inline Ref<AdsDisplayHelper> instance;

  // An interstitial; with `isInterstitialOnly` false, followed by the rectangle banner.
  virtual void DisplayAd(bool isInterstitialOnly) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideRecBanner() = 0;
  virtual void DisplayRewardedAd() = 0;
};

}  // namespace bl
