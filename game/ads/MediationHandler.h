#pragma once
#include <functional>

#include "engine/core/Behaviour.h"
#include "game/ads/AdLoadingStatus.h"

namespace bl {

// What every ad manager offers, and the loading status of each kind of ad. The statuses
// are read and written on the main thread only.
class MediationHandler : public Behaviour {
 public:
  using RewardUserDelegate = std::function<void()>;

  static inline AdLoadingStatus iAdStatus = AdLoadingStatus::NotLoaded;   // interstitial
  static inline AdLoadingStatus vAdStatus = AdLoadingStatus::NotLoaded;   // video (unused)
  static inline AdLoadingStatus rAdStatus = AdLoadingStatus::NotLoaded;   // rewarded video
  static inline AdLoadingStatus sbAdStatus = AdLoadingStatus::NotLoaded;  // small banner
  static inline AdLoadingStatus mbAdStatus = AdLoadingStatus::NotLoaded;  // medium rectangle

  virtual bool IsRewardedAdReady() = 0;
  virtual bool IsInterstitialAdReady() = 0;
  virtual void LoadInterstitial() = 0;
  virtual void LoadVideo() = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowVideo() = 0;
  virtual void ShowRewardedVideo(RewardUserDelegate callback) = 0;
};

}  // namespace bl
