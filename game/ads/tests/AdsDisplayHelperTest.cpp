/*
 * Drives the ad display components through simulated frames and judges them chiefly by the lines
 * the fake SDK records. The helper tests build a helper, bring up a manager, set the fake ads'
 * loaded flags and the device's connection, then act and step time. The recorded list grows from
 * the moment the SDK exists, so a test that compares it whole clears it after start-up or counts
 * on start-up recording nothing. The later tests cover the components that show ads when their
 * object is switched on, the shipped scenes, and a standalone banner that needs no manager.
 */
#include <algorithm>

#include "game/ads/ADManager.h"
#include "game/ads/PanelAd.h"
#include "game/ads/ShowIntersetial.h"
#include "game/ads/small_banner.h"
#include "game/ads/tests/AdsFixture.h"
#include "game/modules/GameModules.h"
#include "packages/tween/TweenAnimation.h"

namespace bl::test {
namespace {

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  // Matches whole lines, unit id included: "show r" is not found in "show r2".
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

TEST_F(AdsTest, InterstitialRequestsWaitTwoSecondsBehindTheOverlay) {
  AdsDisplayHelper* a = MakeHelper();
  AdmobAdsManager* m = Started();
  ASSERT_TRUE(a->loadingCanvas);
  EXPECT_FALSE(Shown(a->loadingCanvas));

  // Offline the request must be dropped, not delayed: 3 s is longer than the overlay's wait, so a
  // request left pending would show up in the calls.
  device.SetOnline(false);
  sdk.ClearCalls();
  a->DisplayAd(true);
  h.RunFor(3);
  EXPECT_FALSE(Shown(a->loadingCanvas));
  EXPECT_TRUE(sdk.calls().empty());

  // Online, with no interstitial ready: the overlay still covers 2 s, then a request.
  device.SetOnline(true);
  // The fake raises no event by itself, so the status is set by hand to one from which a new load
  // is expected.
  MediationHandler::iAdStatus = AdLoadingStatus::NoInventory;
  a->DisplayAd(true);
  EXPECT_TRUE(Shown(a->loadingCanvas));
  // 1.95 s and then 0.1 s bracket the two-second wait: nothing is asked for just before it ends,
  // and everything has happened by 2.05 s.
  h.RunFor(1.95);
  EXPECT_TRUE(Shown(a->loadingCanvas));
  EXPECT_TRUE(sdk.calls().empty());
  h.RunFor(0.1);
  EXPECT_FALSE(Shown(a->loadingCanvas));
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"load i"});

  // Loaded: shown.
  Fake(m->interstitial()).loaded = true;
  // The loaded flag was set directly, not through Loaded(), so no event reached the manager and
  // the show cannot depend on one.
  sdk.ClearCalls();
  a->DisplayAd(true);
  h.RunFor(2.05);
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"show i"});
}

TEST_F(AdsTest, PauseAdLeavesTheRectangleUpUntilItIsHidden) {
  AdsDisplayHelper* a = MakeHelper();
  AdmobAdsManager* m = Started();
  Fake(m->interstitial()).loaded = true;
  sdk.ClearCalls();
  // False asks for the rectangle as well: the same steps with true record "show i" alone.
  a->DisplayAd(false);
  h.RunFor(2.05);
  EXPECT_EQ(sdk.calls(), (std::vector<std::string>{"show i", "show m"}));
  EXPECT_FALSE(Fake(m->MediumBanner).hidden);
  // Resumed after the interstitial closed: no banner left on screen, with or without network.
  device.SetOnline(false);
  // Hiding is tried offline on purpose; a connection check in this call would leave the rectangle
  // on the screen.
  a->HideRecBanner();
  EXPECT_TRUE(Fake(m->MediumBanner).hidden);
}

TEST_F(AdsTest, TheRectangleOfALevelClearedShowsAtOnceOnline) {
  AdsDisplayHelper* a = MakeHelper();
  AdmobAdsManager* m = Started();
  sdk.ClearCalls();
  a->DisplayBanner();
  // No time is stepped after the call, so the show has to happen inside DisplayBanner itself,
  // without the overlay's wait.
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"show m"});
  device.SetOnline(false);
  a->DisplayBanner();
  // The calls were not cleared in between, so a count of one means the offline request added
  // nothing.
  EXPECT_EQ(sdk.Count("show m"), 1);
  (void)m;
}

TEST_F(AdsTest, RewardedRequestsOfflineShowTheMessageOnceAndVibrateOnce) {
  AdsDisplayHelper* a = MakeHelper();
  Started();
  device.SetOnline(false);
  a->DisplayRewardedAd();
  h.RunFor(1);
  // The second request comes 1 s after the first, while the message is still up; it must not
  // vibrate again.
  a->DisplayRewardedAd();
  EXPECT_TRUE(Shown(a->errorPopUpRef));
  EXPECT_EQ(a->errorText->text(), "Internet is not Available!");
  EXPECT_EQ(device.vibrations, 1);
  EXPECT_TRUE(a->errorTextAnim);
  h.RunFor(2.05);
  EXPECT_FALSE(Shown(a->errorPopUpRef));
  // The start-up calls are still in the list here, so the test looks for one line instead of
  // comparing the whole list.
  EXPECT_FALSE(Has(sdk.calls(), "show r"));
}

TEST_F(AdsTest, RewardedRequestsOnlineShowTheVideoAfterTheOverlay) {
  AdsDisplayHelper* a = MakeHelper();
  AdmobAdsManager* m = Started();
  Fake(m->rewardBasedVideo).loaded = true;
  sdk.ClearCalls();
  a->DisplayRewardedAd();
  EXPECT_TRUE(Shown(a->loadingCanvas));
  h.RunFor(2.05);
  EXPECT_EQ(sdk.calls(), std::vector<std::string>{"show r"});
}

TEST_F(AdsTest, WithoutAManagerOnlyTheOverlayShows) {
  // Must be set before the manager wakes. The fixture's usual 2048 MB lets the SDK start; with
  // 1024 no call at all is expected, not even "initialize".
  device.memoryMB = 1024;
  AdsDisplayHelper* a = MakeHelper();
  MakeManager();
  h.Frame();
  a->DisplayAd(true);
  a->DisplayRewardedAd();
  EXPECT_TRUE(Shown(a->loadingCanvas));
  h.RunFor(2.1);
  a->DisplayBanner();
  a->HideRecBanner();
  EXPECT_FALSE(Shown(a->loadingCanvas));
  EXPECT_TRUE(sdk.calls().empty());
}

TEST_F(AdsTest, OneHelperPerRunWithItsCopiesKeptAcrossScenes) {
  AdsDisplayHelper* a = MakeHelper();
  h.Frame();
  Ref<GameObject> overlay = a->loadingCanvas;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Level"}]})", "Level"));
  // Held as a Ref, which turns false once its object is destroyed; a raw pointer would dangle
  // after the next frame.
  Ref<GameObject> copy = MakeHelper()->gameObject();
  h.Frame();
  EXPECT_FALSE(copy);
  EXPECT_EQ(AdsDisplayHelper::instance.get(), a);
  EXPECT_TRUE(overlay);
  EXPECT_TRUE(a->errorPopUpRef);
}

TEST_F(AdsTest, APanelAdShowsAndHidesItsBannerWithThePanel) {
  AdmobAdsManager* m = Started();
  GameObject* panel = GameObject::Create("Panel");
  // Switched off first so the fields are set before the component is enabled; otherwise it would
  // act on its default values.
  panel->SetActive(false);
  auto* ad = panel->AddComponent<PanelAd>();
  ad->bannerType = PanelAd::Bannertype::BigBanner;
  ad->adPosition = 3;
  sdk.ClearCalls();
  panel->SetActive(true);
  // The order matters: the banner is hidden, moved and only then shown, so it is not seen jumping
  // from its old place.
  EXPECT_EQ(sdk.calls(), (std::vector<std::string>{"hide m", "position TopRight m", "show m"}));
  panel->SetActive(false);
  EXPECT_EQ(sdk.calls().back(), "hide m");

  // A small one follows its own banner.
  auto* small = GameObject::Create("Bar")->AddComponent<PanelAd>();
  // This object is active from the start, so the component acts with its defaults as soon as it is
  // added, before a frame runs.
  EXPECT_EQ(sdk.calls().back(), "position Bottom b");
  h.world().Destroy(small->gameObject());
  // The destruction is carried out by the frame, and the banner must be hidden then, though the
  // object was never switched off.
  h.Frame();
  EXPECT_EQ(sdk.calls().back(), "hide b");
  (void)m;
}

TEST_F(AdsTest, SmallBannerShowsAtStartAndShowIntersetialOnEachSwitchOn) {
  AdmobAdsManager* m = Started();
  Fake(m->interstitial()).loaded = true;
  sdk.ClearCalls();
  GameObject* go = GameObject::Create("Banner");
  go->AddComponent<small_banner>()->adPosition = 5;
  h.Frame();
  EXPECT_EQ(sdk.calls().back(), "position BottomRight b");
  GameObject* panel = GameObject::Create("Panel");
  panel->SetActive(false);
  panel->AddComponent<ShowIntersetial>();
  sdk.ClearCalls();
  panel->SetActive(true);
  panel->SetActive(false);
  panel->SetActive(true);
  // The fake's Show leaves the loaded flag alone, so one ad can be shown again and again and each
  // switch-on counts.
  EXPECT_EQ(sdk.Count("show i"), 2);
  device.SetOnline(false);  // no check of its own
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(sdk.Count("show i"), 3);
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

// The shipped scenes: the menu and a mode scene each hold the two ad objects, and the
// first of each kind in a run is the one that stays.
TEST_F(AdsTest, TheScenesKeepOneManagerAndOneHelperForTheRun) {
  RegisterGameModules();
  ASSERT_TRUE(h.LoadScene("Menu")) << h.scenes().lastError();
  h.Frame();
  AdmobAdsManager* m = AdmobAdsManager::Instance.get();
  AdsDisplayHelper* a = AdsDisplayHelper::instance.get();
  ASSERT_NE(m, nullptr);
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(m->ADMOB_ID.ADMOB_INTERTITIAL_AD_ID.empty()) << "the ids come from the scene";
  EXPECT_TRUE(a->loadingCanvas && a->errorPopUpRef && a->errorText);
  ASSERT_TRUE(h.LoadScene("Career")) << h.scenes().lastError();
  // Gives the second scene's duplicates time to wake, find the first ones and be destroyed before
  // the objects are counted.
  h.RunFrames(2);
  EXPECT_EQ(AdmobAdsManager::Instance.get(), m);
  EXPECT_EQ(AdsDisplayHelper::instance.get(), a);
  EXPECT_EQ(h.world().FindObjectsOfType<AdmobAdsManager>().size(), 1u);
  EXPECT_EQ(h.world().FindObjectsOfType<AdsDisplayHelper>().size(), 1u);
  // The duplicate manager must go without starting the SDK a second time.
  EXPECT_EQ(sdk.Count("initialize"), 1);
}

}  // namespace
}  // namespace bl::test

namespace bl::test {
namespace {

TEST_F(AdsTest, TheStandaloneBannerSitsTopLeftAndTwoOfThemLeaveOne) {
  auto make = [&](bool test) {
    GameObject* go = GameObject::Create("ADManager");
    auto* m = go->AddComponent<ADManager>();
    m->enableTestAds = test;
    m->bannerTestId = "test-left";
    m->leftBannerId = "left";
    return m;
  };
  // The fields are filled in after the component is added, so the banner may only be created in
  // the frame that follows.
  make(true);
  h.Frame();
  EXPECT_EQ(sdk.calls(),
            (std::vector<std::string>{"create banner test-left TopLeft", "load test-left"}));
  make(false);
  h.RunFrames(2);
  EXPECT_EQ(h.world().FindObjectsOfType<ADManager>().size(), 1u);
  ASSERT_TRUE(ADManager::instance);
  ADManager::instance->HideBannerTop_Left();
  // rfind from position 0 is a prefix test; it leaves the unit id open, so it holds whichever of
  // the two objects stayed.
  EXPECT_EQ(sdk.calls().back().rfind("hide ", 0), 0u);
}

}  // namespace
}  // namespace bl::test
