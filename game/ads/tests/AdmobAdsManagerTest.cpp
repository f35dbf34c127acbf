/*
 * Drives AdmobAdsManager through a scripted SDK and a recording device, then checks the exact SDK
 * calls, the shared loading statuses, the coins and the log. Most tests get a manager from
 * Started(), which runs one frame for the SDK start, completes the start and runs a second frame
 * for the queued work, so the four ads have already been asked for when the test body goes on. SDK
 * events are raised on another thread and their effect on statuses and coins is read only after a
 * further frame, so the order of raise, check, Frame, check matters. Statuses, the manager
 * instance and the remote config are static, so tests put them into a known state before they act.
 */
#include <algorithm>
#include <functional>

#include "engine/core/Time.h"
#include "engine/store/PlayerPrefs.h"
#include "game/ads/tests/AdsFixture.h"
#include "game/common/ProgressKeys.h"

namespace bl::test {
namespace {

using S = AdLoadingStatus;

// Compares whole entries, so "load" alone does not find "load i"; the ad id has to be part of the
// text asked for.
bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The limit is strict: 1024 MB gets no ads and 1025 MB does. A refused manager still exists as a
// component, so its show methods can be called and must reach the SDK with nothing.
TEST_F(AdsTest, OnlyDevicesWithMoreThan1024MBGetAManager) {
  for (int mb : {512, 1024, 1025, 4096}) {
    SCOPED_TRACE(mb);
    // Instance and the statuses are static and would carry over from the previous memory size,
    // making the next manager look like a second one.
    ResetAdStatics();
    sdk.ClearCalls();
    device.memoryMB = mb;
    AdmobAdsManager* m = MakeManager();
    h.Frame();
    const bool ads = mb > 1024;
    EXPECT_EQ(AdmobAdsManager::Instance.get() == m, ads);
    EXPECT_EQ(m->displayAds(), ads);
    EXPECT_EQ(sdk.Count("initialize"), ads ? 1 : 0);
    m->ShowInterstitial();
    m->showRewardedAd();
    m->showRect();
    if (!ads) {
      EXPECT_TRUE(sdk.calls().empty()) << testing::PrintToString(sdk.calls());
    }
    // Removes this pass's manager before the next is made; the frame lets the removal finish.
    h.world().Destroy(m->gameObject());
    h.Frame();
  }
}

TEST_F(AdsTest, OneManagerPerRunAcrossSceneLoads) {
  AdmobAdsManager* first = MakeManager();
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Next"}]})", "Next"));
  h.Frame();
  EXPECT_EQ(AdmobAdsManager::Instance.get(), first);
  // Kept as a Ref and not a raw pointer, because the copy is expected to be destroyed and the Ref
  // then tests false, where a raw pointer would dangle.
  Ref<GameObject> second = MakeManager(false, "Copy")->gameObject();
  h.Frame();
  EXPECT_FALSE(second);
  EXPECT_EQ(AdmobAdsManager::Instance.get(), first);
  EXPECT_EQ(sdk.Count("initialize"), 1);
}

TEST_F(AdsTest, StartUpGrantsConsentToTheVideoNetworkAndLoadsEveryAd) {
  AdmobAdsManager* m = MakeManager();
  h.Frame();
  EXPECT_FALSE(AdmobAdsManager::isAdmobInitialized);
  // Of these three adapters only the first may receive consent: the second has another name, and
  // the third merely contains the video adapter's name and is NotReady.
  sdk.CompleteInit({{"HouseAds.Mediation.DriveTimeVideoAdapter", {AdapterState::Ready, ""}},
                    {"HouseAds.Mediation.BillboardAdapter", {AdapterState::Ready, ""}},
                    {"Other.DriveTimeVideoAdapter.Old", {AdapterState::NotReady, ""}}});
  EXPECT_FALSE(AdmobAdsManager::isAdmobInitialized);  // queued for the next frame
  h.Frame();
  EXPECT_TRUE(AdmobAdsManager::isAdmobInitialized);
  EXPECT_EQ(m->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID, "i");
  // The list is compared whole, so order counts. Both banners are made once at start-up and again
  // by their load, at the places from the fixture: bannerPos 1 gives Bottom and rectBannerPos 4
  // gives BottomLeft. The new banner is created before the old one is destroyed, and is hidden
  // straight after its load is asked for.
  EXPECT_EQ(sdk.calls(),
            (std::vector<std::string>{
                "initialize", "consent HouseAds.Mediation.DriveTimeVideoAdapter gdpr.consent=true",
                "consent HouseAds.Mediation.DriveTimeVideoAdapter privacy.consent=true",
                "create interstitial i", "create rewarded r", "create smart b Center",
                "create rect m TopLeft", "load i", "create banner b Bottom", "destroy b", "load b",
                "hide b", "create rect m BottomLeft", "destroy m", "load m", "hide m", "load r"}));
  EXPECT_EQ(MediationHandler::iAdStatus, S::Loading);
  EXPECT_EQ(MediationHandler::sbAdStatus, S::Loading);
  EXPECT_EQ(MediationHandler::mbAdStatus, S::Loading);
  EXPECT_EQ(MediationHandler::rAdStatus, S::Loading);
  EXPECT_EQ(MediationHandler::vAdStatus, S::NotLoaded);
  EXPECT_TRUE(log.Contains("medium banner loaded"));
}

TEST_F(AdsTest, TestAdsUseTheTestIds) {
  AdmobAdsManager* m = Started(true);
  EXPECT_EQ(m->ADMOB_ID.ADMOB_REWARDED_AD_ID, "tr");
  EXPECT_TRUE(Has(sdk.calls(), "load ti"));
}

// Each guard alone keeps the load from starting and leaves the status as it was.
TEST_F(AdsTest, EveryLoadGuardStopsItsLoad) {
  AdmobAdsManager* m = Started();
  struct Guard {
    const char* name;
    std::function<void()> fail;
  };
  // Puts every condition back to passing, breaks one with the guard's fail(), then makes the call.
  // Without the reset an earlier guard's failure would still be in force and could hide a guard
  // that no longer works.
  auto run = [&](const char* load, AdLoadingStatus& status, const std::function<void()>& call,
                 const std::vector<Guard>& guards) {
    for (const Guard& g : guards) {
      SCOPED_TRACE(std::string(load) + ": " + g.name);
      AdmobAdsManager::isAdmobInitialized = true;
      status = S::NotLoaded;
      Constants::adsRemoteConfigStatus = "1";
      device.SetOnline(true);
      Fake(m->interstitial()).loaded = false;
      Fake(m->rewardBasedVideo).loaded = false;
      g.fail();
      sdk.ClearCalls();
      // Read after fail() and not before, since the "in flight" guard itself sets the status to
      // Loading.
      const AdLoadingStatus before = status;
      call();
      EXPECT_FALSE(Has(sdk.calls(), load)) << testing::PrintToString(sdk.calls());
      EXPECT_EQ(status, before);
    }
  };
  const std::vector<Guard> fullScreen = {
      {"not initialised", [] { AdmobAdsManager::isAdmobInitialized = false; }},
      {"already loaded",
       [&] {
         Fake(m->interstitial()).loaded = true;
         Fake(m->rewardBasedVideo).loaded = true;
       }},
      {"in flight", [] { MediationHandler::iAdStatus = MediationHandler::rAdStatus = S::Loading; }},
      {"remote config 0", [] { Constants::adsRemoteConfigStatus = "0"; }},
      {"offline", [&] { device.SetOnline(false); }},
      {"all pass", [] {}},
  };
  // Takes the list by value, so fullScreen stays intact, and drops its last entry, "all pass".
  // That entry breaks nothing, so the load would start and run() would report a failure.
  auto without = [](std::vector<Guard> g) {
    g.pop_back();
    return g;
  };
  run(
      "load i", MediationHandler::iAdStatus, [&] { m->LoadInterstitial(); }, without(fullScreen));
  run(
      "load r", MediationHandler::rAdStatus, [&] { m->LoadRewardedVideo(); }, without(fullScreen));
  const std::vector<Guard> banners = {
      {"in flight",
       [] { MediationHandler::sbAdStatus = MediationHandler::mbAdStatus = S::Loading; }},
      {"remote config 0", [] { Constants::adsRemoteConfigStatus = "0"; }},
      {"offline", [&] { device.SetOnline(false); }},
  };
  run(
      "load b", MediationHandler::sbAdStatus, [&] { m->LoadSmallBanner(); }, banners);
  run(
      "load m", MediationHandler::mbAdStatus, [&] { m->LoadMediumBanner(); }, banners);

  // With every guard passed each one loads.
  AdmobAdsManager::isAdmobInitialized = true;
  // The last guard run left the device offline and the start-up loads left statuses at Loading, so
  // everything is opened again here before the loads are expected to go out.
  MediationHandler::iAdStatus = MediationHandler::rAdStatus = MediationHandler::sbAdStatus =
      MediationHandler::mbAdStatus = S::NotLoaded;
  Constants::adsRemoteConfigStatus = "2";  // anything but "0" lets loads through
  device.SetOnline(true);
  sdk.ClearCalls();
  m->LoadInterstitial();
  m->LoadRewardedVideo();
  m->LoadSmallBanner();
  m->LoadMediumBanner();
  for (const char* c : {"load i", "load r", "load b", "load m"})
    EXPECT_TRUE(Has(sdk.calls(), c)) << c;
  for (AdLoadingStatus s : {MediationHandler::iAdStatus, MediationHandler::rAdStatus,
                            MediationHandler::sbAdStatus, MediationHandler::mbAdStatus}) {
    EXPECT_EQ(s, S::Loading);
  }
}

TEST_F(AdsTest, SmallBannerLoadedTwiceBeforeItsAnswerMakesOneBanner) {
  AdmobAdsManager* m = Started();
  // Start-up left the status at Loading, which would stop even the first call. From NotLoaded the
  // first call sets Loading and the second one is turned away by it.
  MediationHandler::sbAdStatus = S::NotLoaded;
  sdk.ClearCalls();
  m->LoadSmallBanner();
  m->LoadSmallBanner();
  EXPECT_EQ(sdk.Count("create banner b Bottom"), 1);
}

TEST_F(AdsTest, EventsChangeTheStatusesInTheFrameAfterThem) {
  AdmobAdsManager* m = Started();
  struct Case {
    const char* event;
    std::function<void()> raise;
    AdLoadingStatus* status;
    AdLoadingStatus after;
  };
  // Each lambda looks up the manager's ad when it is raised, and each status is held by pointer so
  // that it can be read again after the frame. Closed events are not in this table because they
  // also replace the ad; later tests cover them.
  const std::vector<Case> cases = {
      {"interstitial loaded", [&] { Fake(m->interstitial()).Loaded(); },
       &MediationHandler::iAdStatus, S::Loaded},
      {"interstitial failed", [&] { Fake(m->interstitial()).FailedToLoad(); },
       &MediationHandler::iAdStatus, S::NoInventory},
      {"interstitial opening", [&] { Fake(m->interstitial()).Opening(); },
       &MediationHandler::iAdStatus, S::NotLoaded},
      {"rewarded loaded", [&] { Fake(m->rewardBasedVideo).Loaded(); }, &MediationHandler::rAdStatus,
       S::Loaded},
      {"rewarded failed", [&] { Fake(m->rewardBasedVideo).FailedToLoad("No fill"); },
       &MediationHandler::rAdStatus, S::NoInventory},
      {"rewarded opening", [&] { Fake(m->rewardBasedVideo).Opening(); },
       &MediationHandler::rAdStatus, S::NotLoaded},
      {"rewarded failed to show", [&] { Fake(m->rewardBasedVideo).FailedToShow(); },
       &MediationHandler::rAdStatus, S::NotLoaded},
      {"banner loaded", [&] { Fake(m->SmallBanner).Loaded(); }, &MediationHandler::sbAdStatus,
       S::Loaded},
      {"banner failed", [&] { Fake(m->SmallBanner).FailedToLoad(); }, &MediationHandler::sbAdStatus,
       S::NoInventory},
      {"banner opening", [&] { Fake(m->SmallBanner).Opening(); }, &MediationHandler::sbAdStatus,
       S::NotLoaded},
      // The medium rectangle's events change nothing: it stays Loading for the run.
      {"rectangle loaded", [&] { Fake(m->MediumBanner).Loaded(); }, &MediationHandler::mbAdStatus,
       S::Loading},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    *c.status = S::Loading;
    // The event has been handled on the other thread by the time this returns, so the next check
    // sees whatever the handler did at once.
    FakeAdSdk::OnOtherThread(c.raise);
    EXPECT_EQ(*c.status, S::Loading);  // nothing changes on the SDK's thread
    h.Frame();
    EXPECT_EQ(*c.status, c.after);
  }
  // Still true although the banner's failed and opening events came after its loaded one.
  EXPECT_TRUE(m->isBannerLoaded);
  EXPECT_TRUE(log.Contains("rewarded ad is not loaded: No fill"));
}

TEST_F(AdsTest, AClosedInterstitialIsReplacedAtOnceAndReloadedNextFrame) {
  AdmobAdsManager* m = Started();
  // Held on to because the manager swaps in another ad on close, while the remaining events must
  // still be raised on this one.
  auto first = m->interstitial();
  // Without this the show below would turn into a load request.
  FakeAdSdk::OnOtherThread([&] { Fake(first).Loaded(); });
  h.Frame();
  m->ShowInterstitial();
  EXPECT_TRUE(Has(sdk.calls(), "show i"));
  FakeAdSdk::OnOtherThread([&] { Fake(first).Opening(); });
  h.Frame();
  EXPECT_TRUE(Constants::isAdPlaying);
  sdk.ClearCalls();
  FakeAdSdk::OnOtherThread([&] { Fake(first).Closed(); });
  // At once, on the SDK's thread: the old one destroyed and a fresh one made.
  EXPECT_NE(m->interstitial(), first);
  EXPECT_EQ(sdk.calls(), (std::vector<std::string>{"destroy i", "create interstitial i"}));
  EXPECT_TRUE(Constants::isAdPlaying);
  h.Frame();
  EXPECT_FALSE(Constants::isAdPlaying);
  EXPECT_EQ(MediationHandler::iAdStatus, S::Loading);
  // Counts only from the ClearCalls above, so the start-up load is not included. The opening event
  // had already put the status back to NotLoaded, so the in-flight guard does not stand in the
  // way.
  EXPECT_EQ(sdk.Count("load i"), 1);
  // The fresh one's events reach the manager too.
  FakeAdSdk::OnOtherThread([&] { Fake(m->interstitial()).Loaded(); });
  h.Frame();
  EXPECT_TRUE(m->IsInterstitialAdReady());
  EXPECT_EQ(MediationHandler::iAdStatus, S::Loaded);
}

TEST_F(AdsTest, AnInterstitialThatIsNotLoadedIsRequestedInstead) {
  AdmobAdsManager* m = Started();
  // Any status but Loading would do; the Loading left by start-up would block the request.
  MediationHandler::iAdStatus = S::NoInventory;
  sdk.ClearCalls();
  m->ShowInterstitial();
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"load i"});
}

TEST_F(AdsTest, AWatchedVideoPays150CoinsOnceAndAClosedOneNothing) {
  Text* label = MenuCoinLabel();
  PlayerPrefs::SetInt(keys::coins, 1000);
  AdmobAdsManager* m = Started();
  auto video = m->rewardBasedVideo;
  FakeAdSdk::OnOtherThread([&] { Fake(video).Loaded(); });
  h.Frame();
  m->showRewardedAd();
  EXPECT_TRUE(Has(sdk.calls(), "show r"));
  // All three events arrive before the next frame, so the reward must survive the ad being closed
  // and replaced in the same batch.
  FakeAdSdk::OnOtherThread([&] {
    Fake(video).Opening();
    Fake(video).EarnedReward();
    Fake(video).Closed();
  });
  // The payment waits for the main thread: 1000 before the frame, 1000 + 150 = 1150 after it, in
  // the saved coins and on the menu label alike.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 1000);
  h.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 1150);
  EXPECT_EQ(label->text(), "1150");
  // Closed: a fresh video is made and asked for.
  EXPECT_NE(m->rewardBasedVideo, video);
  EXPECT_TRUE(Has(sdk.calls(), "destroy r"));
  // Calls were not cleared here, so the two are the start-up video and its replacement.
  EXPECT_EQ(sdk.Count("create rewarded r"), 2);
  EXPECT_EQ(MediationHandler::rAdStatus, S::Loading);

  // The next one is closed before its end: no reward.
  auto next = m->rewardBasedVideo;
  FakeAdSdk::OnOtherThread([&] { Fake(next).Loaded(); });
  h.Frame();
  m->showRewardedAd();
  FakeAdSdk::OnOtherThread([&] {
    Fake(next).Opening();
    Fake(next).Closed();
  });
  // Several frames, so that a reward paid late would show up too.
  h.RunFrames(3);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 1150);
}

TEST_F(AdsTest, AVideoWatchedWithANearlyFullPurseFillsItAndNoMore) {
  // Only 47 coins fit below the int limit of 2147483647. A plain 2147483600 + 150 would overflow,
  // so the sum has to stop at the limit.
  PlayerPrefs::SetInt(keys::coins, 2147483600);
  AdmobAdsManager* m = Started();
  auto video = m->rewardBasedVideo;
  FakeAdSdk::OnOtherThread([&] { Fake(video).Loaded(); });
  h.Frame();
  m->showRewardedAd();
  FakeAdSdk::OnOtherThread([&] {
    Fake(video).Opening();
    Fake(video).EarnedReward();
    Fake(video).Closed();
  });
  h.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 2147483647);
}

TEST_F(AdsTest, AVideoThatIsNotReadyIsRequestedAndThePlayerTold) {
  AdsDisplayHelper* helper = MakeHelper();
  AdmobAdsManager* m = Started();
  h.Frame();
  // Start-up left this at Loading, and the in-flight guard would then swallow the request expected
  // below.
  MediationHandler::rAdStatus = S::NoInventory;
  sdk.ClearCalls();
  m->showRewardedAd();
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"load r"});
  ASSERT_TRUE(helper->errorPopUpRef);
  EXPECT_TRUE(helper->errorPopUpRef->activeSelf());
  EXPECT_EQ(helper->errorText->text(), "Ad is not available at the moment!");
  EXPECT_EQ(device.vibrations, 1);
}

TEST_F(AdsTest, TheDummyVideoOfTestAdsCountsDownThreeSecondsThenPays) {
  PlayerPrefs::SetInt(keys::coins, 10);
  AdmobAdsManager* m = Started(true);
  Time::SetTimeScale(0);  // a frozen world does not keep the dummy from paying
  m->showRewardedAd();
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_TRUE(m->givingReward());
  GameObject* text = h.world().Find("rewardRemainingTime");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetComponent<Text>()->text(), "Dummy Rewarded Ad \nReward will be given in 2");
  m->showRewardedAd();  // a second press during the countdown does nothing
  h.RunFor(1.05);
  EXPECT_EQ(text->GetComponent<Text>()->text(), "Dummy Rewarded Ad \nReward will be given in 1");
  h.RunFor(1.9);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 10);
  h.RunFor(0.1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 160);
  EXPECT_FALSE(m->givingReward());
  h.Frame();
  // The text object is gone one frame after the payment, so the pointer above must not be used
  // from here on.
  EXPECT_EQ(h.world().Find("rewardRemainingTime"), nullptr);
  EXPECT_FALSE(Has(sdk.calls(), "show tr"));
}

TEST_F(AdsTest, TestAdsWithoutAConnectionTakeTheRealVideo) {
  AdmobAdsManager* m = Started(true);
  // Set directly with no loaded event, so rAdStatus is still Loading; the show goes by the ad's
  // own state and not by that status.
  Fake(m->rewardBasedVideo).loaded = true;
  device.SetOnline(false);
  m->showRewardedAd();
  EXPECT_FALSE(m->givingReward());
  EXPECT_TRUE(Has(sdk.calls(), "show tr"));
}

// Showing is stricter than loading: the value "2" lets loads through but must keep both banners
// from being shown. Position 3 maps to TopRight and 6 to Center.
TEST_F(AdsTest, BannerShowsNeedRemoteConfigExactlyOne) {
  for (const char* config : {"1", "2"}) {
    SCOPED_TRACE(config);
    AdmobAdsManager* m = Started();
    Constants::adsRemoteConfigStatus = config;
    sdk.ClearCalls();
    m->ShowSmallBanner(3);
    m->showMediumBanner(6);
    const bool shows = std::string(config) == "1";
    EXPECT_EQ(Has(sdk.calls(), "position TopRight b"), shows);
    EXPECT_EQ(Has(sdk.calls(), "position Center m"), shows);
    if (shows) {
      // The two banners differ in order: the small one is shown and then moved, the rectangle is
      // moved while hidden and then shown.
      EXPECT_EQ(sdk.calls(), (std::vector<std::string>{"hide b", "show b", "position TopRight b",
                                                       "hide m", "position Center m", "show m"}));
    }
    h.world().Destroy(m->gameObject());
    h.Frame();
    ResetAdStatics();
  }
}

TEST_F(AdsTest, BannersAreRetriedWhenTheNetworkComesBack) {
  // Goes offline before the manager starts, so that the start-up banner loads are held back and
  // only the retry can make them.
  device.SetOnline(false);
  AdmobAdsManager* m = Started();
  EXPECT_FALSE(Has(sdk.calls(), "load b"));
  h.RunFor(10.5);  // the first check finds no network and starts again
  EXPECT_FALSE(Has(sdk.calls(), "load b"));
  device.SetOnline(true);
  h.RunFor(10);
  EXPECT_TRUE(Has(sdk.calls(), "load b"));
  EXPECT_TRUE(Has(sdk.calls(), "load m"));
  // The loop ends at the first check that finds the network.
  sdk.ClearCalls();
  // Leaves the status open to a new load, so that silence proves the loop has ended and not that
  // the in-flight guard stopped it. The 25 seconds are longer than two of the ten-second waits.
  MediationHandler::sbAdStatus = S::NoInventory;
  h.RunFor(25);
  EXPECT_FALSE(Has(sdk.calls(), "load b"));
  (void)m;
}

// The first call finds no loaded video and logs only the show call; the second, once the video is
// loaded, also logs the display step and shows it. A null callback is accepted in both.
TEST_F(AdsTest, ShowRewardedVideoLogsItsSteps) {
  AdmobAdsManager* m = Started();
  m->ShowRewardedVideo(nullptr);
  EXPECT_TRUE(log.Contains("QZ >> Admob:rad:ShowCall"));
  EXPECT_FALSE(log.Contains("QZ >> Admob:rad:WillDisplay"));
  Fake(m->rewardBasedVideo).loaded = true;
  m->ShowRewardedVideo(nullptr);
  EXPECT_TRUE(log.Contains("QZ >> Admob:rad:WillDisplay"));
  EXPECT_TRUE(Has(sdk.calls(), "show r"));
}

}  // namespace
}  // namespace bl::test
