/*
 * Runs the ads from SDK start-up to payout, steered by a load status for each kind of ad. Awake
 * claims the single instance and picks the id set, Start initialises the SDK, and the SDK's answer
 * creates the ads, subscribes to their events and makes the first requests. Events come back
 * through Queue and change a status on the main thread; a closed interstitial or rewarded video is
 * replaced and requested again. The load methods refuse while their status reads Loading, so the
 * event that changes it is what lets the next request through.
 */
#include "game/ads/AdmobAdsManager.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneLoader.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsDisplayHelper.h"
#include "game/ads/CoinsText.h"
#include "game/common/Constants.h"
#include "game/common/ProgressKeys.h"
#include "services/Device.h"

namespace bl {
namespace {

constexpr int kAdsMemoryMB = 1024;  // devices with this much or less get no ads

// Loads stop only at "0", while the positioned banner shows need exactly "1". With a status of
// "2", say, banners are still requested but ShowSmallBanner and showMediumBanner do nothing.
bool LoadsAllowed() { return Constants::adsRemoteConfigStatus != "0"; }
bool BannerShowsAllowed() { return Constants::adsRemoteConfigStatus == "1"; }

// Runs `work` on the main thread in the next frame, while the manager still lives.
template <class F>
void Queue(AdService* sdk, Ref<AdmobAdsManager> self, F work) {
  // The Ref is resolved when the work runs, not when it is queued, so a manager destroyed in
  // between is skipped.
  sdk->RunOnMainThread([self, work = std::move(work)]() mutable {
    if (AdmobAdsManager* m = self.get()) work(*m);
  });
}

// Called on the main thread at start-up and on the SDK's thread when an interstitial
// closes, so it touches nothing of the manager but the shared part and the queue.
void SubscribeInterstitial(AdService* sdk, std::shared_ptr<AdmobAdsManager::Shared> shared,
                           Ref<AdmobAdsManager> self, std::string unitId,
                           const std::shared_ptr<InterstitialAd>& ad) {
  AdEvents e;
  e.loaded = [sdk, self] {
    Queue(sdk, self,
          [](AdmobAdsManager&) { MediationHandler::iAdStatus = AdLoadingStatus::Loaded; });
  };
  e.failedToLoad = [sdk, self](const AdError&) {
    Queue(sdk, self,
          [](AdmobAdsManager&) { MediationHandler::iAdStatus = AdLoadingStatus::NoInventory; });
  };
  e.opening = [sdk, self] {
    Queue(sdk, self, [](AdmobAdsManager&) {
      MediationHandler::iAdStatus = AdLoadingStatus::NotLoaded;
      Constants::isAdPlaying = true;
    });
  };
  // Shared owns the ad and the ad keeps this handler, so a strong pointer here would close a cycle
  // and keep both alive for good.
  std::weak_ptr<AdmobAdsManager::Shared> weakShared = shared;
  e.closed = [sdk, weakShared, self, unitId] {
    if (auto s = weakShared.lock()) {
      // The swap and the subscription happen under one lock, so interstitial() hands out either
      // the closed ad or a new one that already has its handlers. SubscribeInterstitial takes no
      // lock itself; if it did, this nested call would deadlock, as std::mutex is not recursive.
      std::lock_guard<std::mutex> lock(s->mutex);
      if (s->interstitial) s->interstitial->Destroy();
      s->interstitial = sdk->CreateInterstitial(unitId);
      SubscribeInterstitial(sdk, s, self, unitId, s->interstitial);
    }
    Queue(sdk, self, [](AdmobAdsManager& m) {
      Constants::isAdPlaying = false;
      // Cleared before the load, because LoadInterstitial returns early while the status reads
      // Loading.
      MediationHandler::iAdStatus = AdLoadingStatus::NotLoaded;
      m.LoadInterstitial();
    });
  };
  ad->Subscribe(std::move(e));
}

}  // namespace

void AdmobAdsManager::Reflect(Reflector& r) {
  r.field("enableTestAds", enableTestAds)
      .field("showBannerFromStart", showBannerFromStart)
      .field("AndroidAdmob_ID", AndroidAdmob_ID)
      .field("TestAdmob_ID", TestAdmob_ID)
      .field("bannerPos", bannerPos, Range::Between(0, 6))
      .field("rectBannerPos", rectBannerPos, Range::Between(0, 6))
      .field("DummyRewardedAd", DummyRewardedAd)
      .field("consentAdapter", consentAdapter);
  r.op("ShowInterstitial", this, &AdmobAdsManager::ShowInterstitial)
      .op("showRect", this, &AdmobAdsManager::showRect)
      .op("showBanner", this, &AdmobAdsManager::showBanner)
      .op("showRewardedAd", this, &AdmobAdsManager::showRewardedAd)
      .op("ShowSmallBanner", this, &AdmobAdsManager::ShowSmallBanner)
      .op("showMediumBanner", this, &AdmobAdsManager::showMediumBanner)
      .op("HideSmallBannerEvent", this, &AdmobAdsManager::HideSmallBannerEvent)
      .op("HideMediumBannerEvent", this, &AdmobAdsManager::HideMediumBannerEvent);
}

// The returned copy shares ownership, so a caller can go on using the ad without the lock even if
// the SDK's thread swaps in another one meanwhile.
std::shared_ptr<InterstitialAd> AdmobAdsManager::interstitial() const {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  return shared_->interstitial;
}

// displayAds_ ends up false on both early exits: too little memory (1024 MB stops here, 1025
// passes) and a second manager. Start and the shows without a position test it, so a duplicate
// does not start the SDK even if its Start still runs.
void AdmobAdsManager::Awake() {
  if (Device::SystemMemorySizeMB() <= kAdsMemoryMB) return;  // idle: no ads on this device
  displayAds_ = true;
  // A Ref to a destroyed manager counts as empty, so a new manager can take the place once the old
  // one is gone.
  if (Instance && Instance.get() != this) {
    displayAds_ = false;
    Engine::Current().world().Destroy(gameObject());
    return;
  }
  Instance = this;
  Engine::Current().world().DontDestroyOnLoad(gameObject());
  ADMOB_ID = enableTestAds ? TestAdmob_ID : AndroidAdmob_ID;
}

void AdmobAdsManager::Start() {
  if (!displayAds_) return;
  sdk_ = &AdSdk::service();
  AdService* sdk = sdk_;
  Ref<AdmobAdsManager> self = this;
  // The answer may come on another thread and after this object has died, so the callback holds a
  // Ref instead of this and leaves the work to the queue.
  AdSdk::Initialize([sdk, self](const InitializationStatus& status) {
    Queue(sdk, self, [status](AdmobAdsManager& m) { m.OnSdkInitialized(status); });
  });
  StartCoroutine(NetworkCheckLoop());
}

void AdmobAdsManager::OnDestroy() {
  // The SDK may outlive this run's engine: its ads stop raising events for us.
  std::shared_ptr<InterstitialAd> i;
  {
    // Only taking the pointer out needs the lock; the ad is destroyed after its release, so the
    // mutex is not held during that SDK call.
    std::lock_guard<std::mutex> lock(shared_->mutex);
    i = std::move(shared_->interstitial);
  }
  // The casts give the four ads one pointer type, which a braced list needs. Ads that were never
  // created are null and are passed over.
  for (AdObject* ad : {static_cast<AdObject*>(i.get()), static_cast<AdObject*>(SmallBanner.get()),
                       static_cast<AdObject*>(MediumBanner.get()),
                       static_cast<AdObject*>(rewardBasedVideo.get())}) {
    if (ad) ad->Destroy();
  }
  // A duplicate never became Instance, so its end must not clear the flag that the living
  // manager's loads depend on.
  if (Instance.get() == this) isAdmobInitialized = false;
}

void AdmobAdsManager::OnSdkInitialized(const InitializationStatus& status) {
  for (const auto& [adapter, state] : status) {
    if (state.initializationState != AdapterState::Ready) continue;
    // An empty setting would be found in any adapter name, so it is ruled out first; otherwise the
    // consent flags would go to every ready adapter.
    if (!consentAdapter.empty() && adapter.find(consentAdapter) != std::string::npos) {
      sdk_->SetConsent(adapter, "gdpr.consent", true);
      sdk_->SetConsent(adapter, "privacy.consent", true);
    }
  }
  // Must be set before the loads at the end of this method, as the interstitial and rewarded loads
  // return while it is false.
  isAdmobInitialized = true;
  Log::Write("QZ >> Admob:initialized");

  auto fresh = sdk_->CreateInterstitial(ADMOB_ID.ADMOB_INTERTITIAL_AD_ID);
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->interstitial = fresh;
  }
  rewardBasedVideo = sdk_->CreateRewarded(ADMOB_ID.ADMOB_REWARDED_AD_ID);
  // Placeholders until the loads below make the real ones.
  SmallBanner =
      sdk_->CreateBanner(ADMOB_ID.ADMOB_BANNER_AD_ID, AdSize::SmartBanner, AdPosition::Center);
  MediumBanner = sdk_->CreateBanner(ADMOB_ID.ADMOB_BIG_BANNER_AD_ID, AdSize::MediumRectangle,
                                    AdPosition::TopLeft);

  // Handlers are attached before any request is made, so that no result can arrive unheard.
  SubscribeInterstitial(sdk_, shared_, this, ADMOB_ID.ADMOB_INTERTITIAL_AD_ID, fresh);
  SubscribeRewarded(rewardBasedVideo);
  SubscribeSmallBanner(SmallBanner);
  SubscribeMediumBanner(MediumBanner);

  LoadInterstitial();
  LoadSmallBanner();
  LoadMediumBanner();
  LoadRewardedVideo();
}

void AdmobAdsManager::SubscribeRewarded(const std::shared_ptr<RewardedAd>& ad) {
  AdService* sdk = sdk_;
  Ref<AdmobAdsManager> self = this;
  AdEvents e;
  e.loaded = [sdk, self] {
    Queue(sdk, self, [](AdmobAdsManager&) { rAdStatus = AdLoadingStatus::Loaded; });
  };
  e.failedToLoad = [sdk, self](const AdError& error) {
    // The error is a reference that may not outlast this call, so its message is copied into the
    // queued work.
    Queue(sdk, self, [message = error.message](AdmobAdsManager&) {
      rAdStatus = AdLoadingStatus::NoInventory;
      Log::Write(message.empty() ? std::string("rewarded ad is not loaded") : "rewarded ad is not loaded: " + message);
    });
  };
  e.opening = [sdk, self] {
    Queue(sdk, self, [](AdmobAdsManager&) { rAdStatus = AdLoadingStatus::NotLoaded; });
  };
  e.failedToShow = [sdk, self](const AdError&) {
    Queue(sdk, self, [](AdmobAdsManager&) { rAdStatus = AdLoadingStatus::NotLoaded; });
  };
  // Payment hangs on this event alone. Closing the video only replaces it, so a video closed early
  // pays nothing, and the order in which the two events arrive does not matter.
  e.earnedReward = [sdk, self](const AdReward&) {
    Queue(sdk, self, [](AdmobAdsManager& m) { m.giveReward(); });
  };
  e.closed = [sdk, self] {
    Queue(sdk, self, [](AdmobAdsManager& m) {
      rAdStatus = AdLoadingStatus::NotLoaded;
      m.ReplaceRewarded();
      m.LoadRewardedVideo();
    });
  };
  ad->Subscribe(std::move(e));
}

// Puts a fresh, subscribed ad in place of the used one but does not request it; the closed handler
// calls LoadRewardedVideo next. It runs on the main thread, so it needs no lock, unlike the
// interstitial's swap.
void AdmobAdsManager::ReplaceRewarded() {
  if (rewardBasedVideo) rewardBasedVideo->Destroy();
  rewardBasedVideo = sdk_->CreateRewarded(ADMOB_ID.ADMOB_REWARDED_AD_ID);
  SubscribeRewarded(rewardBasedVideo);
}

void AdmobAdsManager::SubscribeSmallBanner(const std::shared_ptr<BannerView>& banner) {
  AdService* sdk = sdk_;
  Ref<AdmobAdsManager> self = this;
  AdEvents e;
  e.loaded = [sdk, self] {
    Queue(sdk, self, [](AdmobAdsManager& m) {
      sbAdStatus = AdLoadingStatus::Loaded;
      // Stays set from the first banner that arrives; NetworkCheckLoop reads it to see whether the
      // banners still need a request.
      m.isBannerLoaded = true;
    });
  };
  e.failedToLoad = [sdk, self](const AdError&) {
    Queue(sdk, self, [](AdmobAdsManager&) { sbAdStatus = AdLoadingStatus::NoInventory; });
  };
  e.opening = [sdk, self] {
    Queue(sdk, self, [](AdmobAdsManager&) { sbAdStatus = AdLoadingStatus::NotLoaded; });
  };
  banner->Subscribe(std::move(e));
}

void AdmobAdsManager::SubscribeMediumBanner(const std::shared_ptr<BannerView>& banner) {
  // The medium rectangle is loaded once per run and then only shown and hidden: none of
  // its events changes anything.
  banner->Subscribe({});
}

bool AdmobAdsManager::IsRewardedAdReady() {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

bool AdmobAdsManager::IsInterstitialAdReady() {
  auto i = interstitial();
  return i && i->IsLoaded();
}

// Loads. Each does nothing unless every guard passes, in the order written.

void AdmobAdsManager::LoadInterstitial() {
  if (!isAdmobInitialized) return;
  auto i = interstitial();
  if (!i || i->IsLoaded()) return;
  if (iAdStatus == AdLoadingStatus::Loading) return;
  if (!LoadsAllowed()) return;
  if (!Device::IsNetworkReachable()) return;
  // The result is queued for a later frame, so writing Loading after the call cannot overwrite it.
  i->Load(AdRequest{});
  iAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::LoadRewardedVideo() {
  if (!isAdmobInitialized) return;
  if (!rewardBasedVideo || rewardBasedVideo->IsLoaded()) return;
  // A failed request leaves NoInventory, not Loading, so the next call may try again. Nothing
  // retries by itself: the next attempt comes with the next show that finds no video ready.
  if (rAdStatus == AdLoadingStatus::Loading) return;
  if (!LoadsAllowed()) return;
  if (!Device::IsNetworkReachable()) return;
  rewardBasedVideo->Load(AdRequest{});
  rAdStatus = AdLoadingStatus::Loading;
}

// Unlike the two loads above, this one does not ask whether an ad is already loaded: a call that
// passes the guards replaces the current banner and starts over. sdk_ is null until Start has run,
// and stays null on an idle device.
void AdmobAdsManager::LoadSmallBanner() {
  if (sbAdStatus == AdLoadingStatus::Loading) return;
  if (!LoadsAllowed()) return;
  if (!Device::IsNetworkReachable()) return;
  if (!sdk_) return;
  auto banner =
      sdk_->CreateBanner(ADMOB_ID.ADMOB_BANNER_AD_ID, AdSize::Banner, AdPositionFromInt(bannerPos));
  // The banner it replaces would stay on screen, and alive, with nothing to hide it.
  if (SmallBanner) SmallBanner->Destroy();
  SmallBanner = banner;
  SubscribeSmallBanner(banner);
  banner->Load(AdRequest{});
  if (!showBannerFromStart) banner->Hide();
  sbAdStatus = AdLoadingStatus::Loading;
}

void AdmobAdsManager::LoadMediumBanner() {
  // No handler in this class moves this status off Loading, so after one request later calls stop
  // here. That is what keeps the rectangle to one load per run.
  if (mbAdStatus == AdLoadingStatus::Loading) return;
  if (!LoadsAllowed()) return;
  if (!Device::IsNetworkReachable()) return;
  if (!sdk_) return;
  auto banner = sdk_->CreateBanner(ADMOB_ID.ADMOB_BIG_BANNER_AD_ID, AdSize::MediumRectangle,
                                   AdPositionFromInt(rectBannerPos));
  if (MediumBanner) MediumBanner->Destroy();
  MediumBanner = banner;
  SubscribeMediumBanner(banner);
  banner->Load(AdRequest{});
  banner->Hide();
  Log::Write("medium banner loaded");
  mbAdStatus = AdLoadingStatus::Loading;
}

// Shows.

void AdmobAdsManager::ShowInterstitial() {
  if (!displayAds_) return;
  auto i = interstitial();
  if (!i) return;
  if (i->IsLoaded()) {
    i->Show();
  } else {
    LoadInterstitial();
  }
}

// Once a rectangle object exists it is shown without asking whether its ad has arrived; only a
// missing one leads to a load.
void AdmobAdsManager::showRect() {
  if (!displayAds_) return;
  if (MediumBanner) {
    MediumBanner->Show();
  } else {
    LoadMediumBanner();
  }
}

void AdmobAdsManager::showBanner() {
  if (!displayAds_) return;
  if (SmallBanner) {
    SmallBanner->Show();
  } else {
    LoadSmallBanner();
  }
}

void AdmobAdsManager::ShowSmallBanner(int position) {
  if (!isAdmobInitialized || !BannerShowsAllowed()) return;
  if (!SmallBanner) {
    LoadSmallBanner();
    return;
  }
  SmallBanner->Hide();
  SmallBanner->Show();
  SmallBanner->SetPosition(AdPositionFromInt(position));
}

void AdmobAdsManager::showMediumBanner(int position) {
  if (!isAdmobInitialized || !BannerShowsAllowed()) return;
  // A standard exception from these calls is logged and goes no further, so the code that asked
  // for the banner carries on.
  try {
    if (MediumBanner) {
      MediumBanner->Hide();
      MediumBanner->SetPosition(AdPositionFromInt(position));
      MediumBanner->Show();
    } else {
      Log::Write("QZ >> Admob:mediumBanner:AdNotLoaded");
      LoadMediumBanner();
    }
  } catch (const std::exception& e) {
    Log::Write(std::string("Error: ") + e.what());
  }
}

void AdmobAdsManager::HideSmallBannerEvent() {
  if (SmallBanner) SmallBanner->Hide();
}

void AdmobAdsManager::HideMediumBannerEvent() {
  if (MediumBanner) MediumBanner->Hide();
}

// Shows a video only if one is ready. Unlike showRewardedAd it starts no load, no dummy ad and no
// error message.
void AdmobAdsManager::ShowRewardedVideo(RewardUserDelegate) {
  // The reward comes with the earned-reward event, not through the callback.
  Log::Write("QZ >> Admob:rad:ShowCall");
  if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) {
    Log::Write("QZ >> Admob:rad:WillDisplay");
    rewardBasedVideo->Show();
  }
}

// With test ads on and a network, the dummy countdown runs in place of a real video. Otherwise a
// ready video is shown, and one that is not ready is requested while the player sees an error.
void AdmobAdsManager::showRewardedAd() {
  if (!displayAds_) return;
  if (enableTestAds && Device::IsNetworkReachable()) {
    // A second tap during the countdown is ignored; without this test two routines would run and
    // pay twice.
    if (!givingReward_) StartCoroutine(ShowTestingRewardedTestAd());
    return;
  }
  if (!rewardBasedVideo) return;
  if (rewardBasedVideo->IsLoaded()) {
    rewardBasedVideo->Show();
    return;
  }
  LoadRewardedVideo();
  if (AdsDisplayHelper* helper = AdsDisplayHelper::instance.get()) {
    // Run on this manager, which lives across scene changes, so the pop-up is still taken down if
    // the scene changes while it shows.
    StartCoroutine(helper->PopUpError("Ad is not available at the moment!"));
  }
}

Routine AdmobAdsManager::ShowTestingRewardedTestAd() {
  // The countdown runs on game time: a frozen world would never pay.
  Time::SetTimeScale(1);
  givingReward_ = true;
  Ref<GameObject> copy = SceneLoader::InstantiatePrefab(DummyRewardedAd);
  if (copy) Engine::Current().world().DontDestroyOnLoad(copy.get());
  Ref<Text> label;
  // Looked up by name, so it must come after the prefab is made. With no prefab or no label the
  // countdown runs unseen and the reward is still paid.
  if (GameObject* t = Engine::Current().world().Find("rewardRemainingTime"))
    label = t->GetComponent<Text>();
  // Counts down before it writes, so the label reads 2, 1 and 0 for a second each and the coins
  // come after three seconds.
  for (int counter = 3;;) {
    if (counter <= 0) break;
    --counter;
    if (label)
      label->SetText("Dummy Rewarded Ad \nReward will be given in " + std::to_string(counter));
    co_await Wait(1);
  }
  if (copy) Engine::Current().world().Destroy(copy.get());
  giveReward();
  givingReward_ = false;
  co_await NextFrame();
}

void AdmobAdsManager::giveReward() {
  // The balance changes before the labels are refreshed, because SetCoinsText is given no amount
  // and must find the new one itself.
  AddCoins(kRewardCoins);
  Log::Format("QZ >> Admob:rad:Rewarded {} coins", kRewardCoins);
  if (CoinsText* labels = CoinsText::Current()) labels->SetCoinsText();
}

// Checks every ten seconds until the network is there once, each time by starting itself again and
// ending. If the network comes up 25 s after the start, the checks at 10 and 20 s fail and the one
// at 30 s requests the banners. After that the network is not watched any more.
Routine AdmobAdsManager::NetworkCheckLoop() {
  co_await Wait(10);
  if (!Device::IsNetworkReachable()) {
    StartCoroutine(NetworkCheckLoop());
    co_return;
  }
  if (!isBannerLoaded) {
    LoadSmallBanner();
    LoadMediumBanner();
  }
}

}  // namespace bl
