#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobAdsManager.h"
#include "game/ads/AdsComponents.h"
#include "game/ads/AdsDisplayHelper.h"
#include "game/ads/CoinsText.h"
#include "game/ads/tests/FakeAdSdk.h"
#include "game/common/Constants.h"
#include "game/menu/MenuManager.h"
#include "services/RecordingDevice.h"

namespace bl::test {

inline void ResetAdStatics() {
  MediationHandler::iAdStatus = MediationHandler::vAdStatus = MediationHandler::rAdStatus =
      MediationHandler::sbAdStatus = MediationHandler::mbAdStatus = AdLoadingStatus::NotLoaded;
  AdmobAdsManager::Instance.reset();
  AdmobAdsManager::isAdmobInitialized = false;
  AdsDisplayHelper::instance.reset();
  MenuManager::instance.reset();
  CoinsText::current.reset();
  Constants::adsRemoteConfigStatus = "1";
  Constants::isAdPlaying = false;
}

// A device with 2048 MB and a connection, the scripted SDK, and a manager made on demand
// with the scene's settings: the ids "i", "b", "m" and "r" (tests ids "ti", "tb", "tm", "tr").
class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAdStatics();
    RegisterAdsComponents();
    Log::SetConsoleEnabled(false);
    h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    ResetAdStatics();
  }

  AdmobAdsManager* MakeManager(bool testAds = false, const std::string& name = "AdmobAdsManager") {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);  // the fields are set before it wakes, as a scene sets them
    auto* m = go->AddComponent<AdmobAdsManager>();
    m->enableTestAds = testAds;
    m->AndroidAdmob_ID = {"app", "i", "b", "m", "r"};
    m->TestAdmob_ID = {"test-app", "ti", "tb", "tm", "tr"};
    m->bannerPos = 1;
    m->rectBannerPos = 4;
    m->DummyRewardedAd = "ads/DummyRewardedAd";
    go->SetActive(true);
    return m;
  }

  // A manager whose SDK has started and asked for its four ads.
  AdmobAdsManager* Started(bool testAds = false) {
    AdmobAdsManager* m = MakeManager(testAds);
    h.Frame();  // Start: the SDK is asked to start
    sdk.CompleteInit();
    h.Frame();  // the start-up work, queued for this frame
    return m;
  }

  AdsDisplayHelper* MakeHelper() {
    GameObject* go = GameObject::Create("AdsDisplayHelper");
    go->SetActive(false);
    auto* a = go->AddComponent<AdsDisplayHelper>();
    a->loadingPanel = "ads/LoadingOverlay";
    a->errorPopUp = "ads/ErrorPopUp";
    go->SetActive(true);
    return a;
  }

  // A menu whose coin label shows the coins.
  Text* MenuCoinLabel() {
    GameObject* go = GameObject::Create("Menu");
    auto* menu = go->AddComponent<MenuManager>();
    auto* label = GameObject::Create("Coins", go)->AddComponent<Text>();
    menu->coinsText = {label};
    return label;
  }

  RecordingDevice device;
  FakeAdSdk sdk;  // outlives the engine: the manager destroys its ads on the way out
  LogRecorder log;
  Harness h;
};

}  // namespace bl::test
