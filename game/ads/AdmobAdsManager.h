#pragma once
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Ref.h"
#include "game/ads/AdmobId.h"
#include "game/ads/MediationHandler.h"
#include "services/AdSdk.h"

namespace bl {

class Text;

// The one component that talks to the ad SDK: starts it, grants consent to the mediated
// video network, keeps a small banner, a medium rectangle, an interstitial and a rewarded
// video loaded, reloads them after each showing and pays 150 coins for a watched video.
// One per run, across scene loads; a later one destroys itself. On a device with 1024 MB
// of memory or less it stays idle and never becomes Instance, so nothing shows ads there.
//
// The SDK raises its events on its own thread: every handler queues its work for the main
// thread's next frame, except the interstitial's replacement after it closes, which is
// made at once (under a lock, as it is the one thing both threads touch) so the next
// request always finds a fresh interstitial.
class AdmobAdsManager : public MediationHandler {
 public:
  static inline Ref<AdmobAdsManager> Instance;
  static inline bool isAdmobInitialized = false;
  static constexpr int kRewardCoins = 150;

  // Scene settings.
  bool enableTestAds = false;  // the test ids, and the dummy rewarded ad
  bool showBannerFromStart = false;
  AdmobId AndroidAdmob_ID;
  AdmobId TestAdmob_ID;
  int bannerPos = 1;            // screen positions: top 0, bottom 1, top-left 2, top-right 3,
  int rectBannerPos = 4;        // bottom-left 4, bottom-right 5, centre 6
  std::string DummyRewardedAd;  // prefab of the dummy rewarded-ad overlay
  // The mediated video network whose adapter gets the consent flags (part of its class name).
  std::string consentAdapter = "DriveTimeVideo";

  AdmobId ADMOB_ID;  // the set in use

  std::shared_ptr<BannerView> SmallBanner;
  std::shared_ptr<BannerView> MediumBanner;
  std::shared_ptr<RewardedAd> rewardBasedVideo;
  bool isBannerLoaded = false;

  // The current interstitial (replaced on the SDK's thread when one closes).
  std::shared_ptr<InterstitialAd> interstitial() const;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;

  bool IsRewardedAdReady() override;
  bool IsInterstitialAdReady() override;
  void LoadInterstitial() override;
  void LoadVideo() override {}
  void LoadRewardedVideo() override;
  void LoadSmallBanner();
  void LoadMediumBanner();

  void ShowInterstitial() override;
  void ShowVideo() override {}
  void ShowRewardedVideo(RewardUserDelegate callback) override;
  void showRect();
  void showBanner();
  void ShowSmallBanner(int position);
  void showMediumBanner(int position);
  void HideSmallBannerEvent();
  void HideMediumBannerEvent();
  void showRewardedAd();
  void giveReward();

  bool displayAds() const { return displayAds_; }
  bool givingReward() const { return givingReward_; }

  // The SDK-thread side: what its handlers may touch.
  struct Shared {
    std::mutex mutex;
    std::shared_ptr<InterstitialAd> interstitial;
  };

 private:
  void OnSdkInitialized(const InitializationStatus& status);
  void SubscribeRewarded(const std::shared_ptr<RewardedAd>& ad);
  void SubscribeSmallBanner(const std::shared_ptr<BannerView>& banner);
  void SubscribeMediumBanner(const std::shared_ptr<BannerView>& banner);
  void ReplaceRewarded();
  Routine NetworkCheckLoop();
  Routine ShowTestingRewardedTestAd();

  AdService* sdk_ = nullptr;
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  bool displayAds_ = false;
  bool givingReward_ = false;
};

}  // namespace bl
