// The ad manager on the simulated network with the house ads drawn: the events come from
// the network's own thread, as they do in the game (this is the test the thread sanitizer
// build runs).
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/ads/tests/AdsFixture.h"
#include "game/common/ProgressKeys.h"
#include "services/SimulatedAdNetwork.h"

namespace bl::test {
namespace {

// The base fixture still installs its fake SDK; pushing the network over it makes the network the
// one the manager talks to, so these tests read the scene and the saved coins instead of recorded
// calls.
class HouseAdsTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    net = std::make_unique<SimulatedAdNetwork>(*AdNetworkProfile::Find("fast"), 3,
                                               std::make_unique<HouseAdPresenter>());
    AdSdk::Push(net.get());
  }
  void TearDown() override {
    // Taken out of the SDK list before it is freed, so the list never holds a dangling pointer.
    AdSdk::Remove(net.get());
    net.reset();
    AdsTest::TearDown();
  }
  bool Ready(AdLoadingStatus& status) {
    // The status is taken by reference and read again on each pass, since events change it while
    // frames run. False means 5 s went by without a load.
    return h.RunUntil([&] { return status == AdLoadingStatus::Loaded; }, 5);
  }
  GameObject* View(const char* name) {
    // Null once the view has been taken down, which the tests use as the sign that an ad has
    // closed.
    return h.world().Find(std::string("House Ads Full Screen/") + name);
  }
  void PressClose(GameObject* view) {
    GameObject* close = view->FindChild("Close");
    // A failed ASSERT here leaves only this helper, not the test that called it.
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->activeInHierarchy());
    close->GetComponent<Button>()->Click();
  }

  std::unique_ptr<SimulatedAdNetwork> net;
};

TEST_F(HouseAdsTest, AnInterstitialIsClosedAfterItsWaitAndTheNextOneLoads) {
  AdmobAdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(MediationHandler::iAdStatus));
  EXPECT_EQ(net->consent().at(std::string(SimulatedAdNetwork::kVideoAdapter) + "/gdpr.consent"),
            true);
  m->ShowInterstitial();
  h.Frame();
  GameObject* view = View("Interstitial");
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->FindChild("Close")->activeSelf());  // sit through the first seconds
  // The opening event comes from the network's thread, so it gets a few frames to arrive before
  // the flag is read.
  h.RunFrames(3);
  EXPECT_TRUE(Constants::isAdPlaying);
  h.RunFor(net->profile().closeAfter);
  PressClose(view);
  h.RunFrames(3);
  EXPECT_EQ(View("Interstitial"), nullptr);
  EXPECT_FALSE(Constants::isAdPlaying);
  // Nothing here asks for another ad: the manager has to load the next one itself after the close.
  ASSERT_TRUE(Ready(MediationHandler::iAdStatus));
  EXPECT_TRUE(m->IsInterstitialAdReady());
}

// The game under a full-screen ad stands still, as a phone pauses an app under one: no
// game or real-time timer of the level ends, nothing moves, its frame hooks wait and its
// sound holds; all of it goes on where it was once the ad is closed.
class LevelClock final : public Behaviour {
 public:
  int updates = 0;
  bool gameWaitDone = false, realWaitDone = false;
  void Start() override {
    StartCoroutine(GameWait());
    StartCoroutine(RealWait());
  }
  void Update() override { ++updates; }

 private:
  Routine GameWait() {
    co_await Wait(2);
    gameWaitDone = true;
  }
  Routine RealWait() {
    co_await WaitRealtime(2);
    realWaitDone = true;
  }
};

TEST_F(HouseAdsTest, AFullScreenAdPausesTheGameUntilItIsClosed) {
  AdmobAdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(MediationHandler::iAdStatus));
  GameObject* level = GameObject::Create("Level");
  auto* clock = level->AddComponent<LevelClock>();
  auto* body = level->AddComponent<Rigidbody>();
  level->AddComponent<BoxCollider>();
  auto* engineSound = level->AddComponent<AudioSource>();
  engineSound->clip = {"engine_idle", 2.f};
  engineSound->loop = true;
  engineSound->Play();
  h.RunFor(0.5);
  m->ShowInterstitial();
  h.Frame();
  GameObject* view = View("Interstitial");
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(h.engine().gamePaused());
  const double time = Time::time();
  const float y = level->transform().position().y;
  const int updates = clock->updates;
  auto soundAt = [] {
    auto playing = AudioMixer::current().playing();
    return playing.empty() ? -1.f : playing.front().time;
  };
  const float sound = soundAt();
  h.RunFor(net->profile().closeAfter + 1);  // the ad can be closed now; the level's 2 s are long past
  EXPECT_EQ(Time::time(), time);
  EXPECT_FALSE(clock->gameWaitDone);
  EXPECT_FALSE(clock->realWaitDone);
  EXPECT_EQ(clock->updates, updates);
  EXPECT_EQ(level->transform().position().y, y) << "nothing falls under the ad";
  EXPECT_FLOAT_EQ(soundAt(), sound);
  EXPECT_LT(body->velocity().y, 0) << "the fall goes on where it was";

  PressClose(view);
  h.Frame();
  EXPECT_FALSE(h.engine().gamePaused());
  h.RunFor(1.0);
  EXPECT_FALSE(clock->gameWaitDone) << "the wait goes on from where it stood";
  EXPECT_GT(clock->updates, updates);
  EXPECT_LT(level->transform().position().y, y);
  EXPECT_GT(soundAt(), sound);
  h.RunFor(0.6);
  EXPECT_TRUE(clock->gameWaitDone);
  EXPECT_TRUE(clock->realWaitDone);
}

TEST_F(HouseAdsTest, AVideoWatchedToItsEndPaysAndOneClosedEarlyDoesNot) {
  Text* label = MenuCoinLabel();
  AdmobAdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(MediationHandler::rAdStatus));
  m->showRewardedAd();
  h.Frame();
  GameObject* view = View("Rewarded Video");
  ASSERT_NE(view, nullptr);
  h.RunFor(net->profile().videoSeconds - 0.5);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 0);
  // 0.5 s short and then 0.6 s more steps just past the end of the video, so the coins must arrive
  // at the end and not before.
  h.RunFor(0.6);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 150);
  EXPECT_EQ(label->text(), "150");
  PressClose(view);
  h.RunFrames(3);
  EXPECT_EQ(View("Rewarded Video"), nullptr);

  ASSERT_TRUE(Ready(MediationHandler::rAdStatus));
  m->showRewardedAd();
  h.RunFor(1);
  PressClose(View("Rewarded Video"));
  // Runs a full video length after the early close, so a reward that came late would still be
  // caught; the total stays 150, not 300.
  h.RunFor(net->profile().videoSeconds);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 150);
  EXPECT_TRUE(Ready(MediationHandler::rAdStatus));
}

TEST_F(HouseAdsTest, BannersShowWhereTheyAreAskedAndGoWhenHidden) {
  AdmobAdsManager* m = MakeManager();
  ASSERT_TRUE(Ready(MediationHandler::sbAdStatus));
  EXPECT_EQ(h.world().Find("House Ads Banners/Banner"), nullptr);  // loaded hidden
  m->ShowSmallBanner(0);
  GameObject* banner = h.world().Find("House Ads Banners/Banner");
  ASSERT_NE(banner, nullptr);
  // Position 0 is the top centre: x half way across, y at the upper edge.
  EXPECT_EQ(banner->GetComponent<RectTransform>()->anchorMin, glm::vec2(0.5f, 1));
  m->HideSmallBannerEvent();
  // The hidden banner's object is only gone after a frame.
  h.Frame();
  EXPECT_EQ(h.world().Find("House Ads Banners/Banner"), nullptr);
  // The medium rectangle answers too, shown where the level-cleared panel wants it.
  h.RunFor(1);
  m->showRect();
  GameObject* rect = h.world().Find("House Ads Banners/Medium Rectangle");
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->GetComponent<RectTransform>()->anchorMin, glm::vec2(0, 0));
}

}  // namespace
}  // namespace bl::test
