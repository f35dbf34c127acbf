// Quitting at any moment of a run, after a level was played: every OnDisable and OnDestroy of
// the game runs as the engine shuts down, the way the bayline executable shuts down (the
// engine first, then the ad network, analytics and device). Run under ASan and UBSan too.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/gameplay/GuiManager.h"
#include "game/menu/MenuManager.h"
#include "game/modules/GameModules.h"
#include "services/AdSdk.h"
#include "services/Analytics.h"
#include "services/RecordingAnalytics.h"
#include "services/RecordingDevice.h"
#include "services/SimulatedAdNetwork.h"

namespace bl::test {
namespace {

class Quit : public ::testing::Test {
 public:
  void SetUp() override {
    ShutDown();  // a table case starts afresh
    RegisterGameModules();
    ResetHandOverState();
    Log::SetConsoleEnabled(false);
    game = std::make_unique<Harness>(1);
    game->engine().SetContentDir(BAYLINE_CONTENT_DIR);
    HeadlessRenderer::Install(game->engine());
    AdSdk::SetService(std::make_unique<SimulatedAdNetwork>(*AdNetworkProfile::Find("fast"), 1,
                                                           std::make_unique<HouseAdPresenter>()));
    std::string error;
    ASSERT_TRUE(ModeCatalogue::Reload(error)) << error;
    lessons = ModeCatalogue::Get().LessonMode();
    ASSERT_NE(lessons, nullptr);
  }
  void TearDown() override {
    ShutDown();
    ResetHandOverState();
    Log::SetConsoleEnabled(true);
  }

  // As the executable quits: the engine with every object, then the services.
  void ShutDown() {
    game.reset();
    AdSdk::SetService(nullptr);
  }

  // From the splash with the lesson mode's last level open: the autoplay plays it, and
  // after a mode's last level its panel offers only "Home".
  void PlayTheLastLessonLevel() {
    PlayerPrefs::SetInt(lessons->progressKey, lessons->levelCount() - 1);
    ASSERT_TRUE(game->LoadScene("Start")) << game->scenes().lastError();
    LaunchOptions autoplay;
    autoplay.autoplay = true;
    std::string error;
    ASSERT_TRUE(ApplyLaunch(autoplay, game->engine(), error)) << error;
    ASSERT_TRUE(game->RunUntil([] { return GuiManager::instance && GuiManager::instance->levelCleared(); }, 240))
        << "no level was cleared";
  }
  bool InScene(const char* name) const { return game->scenes().GetActiveScene().name == name; }
  void StopAutoplay() {
    if (AutoplayDirector* d = AutoplayDirector::instance.get()) game->world().Destroy(d->gameObject());
    game->Frame();
  }

  std::unique_ptr<Harness> game;
  RecordingDevice device;  // 2048 MB and a connection: ads on
  RecordingAnalytics analytics;
  const Mode* lessons = nullptr;
};

TEST_F(Quit, FromEverySceneAfterAPlayedLevel) {
  struct Case {
    const char* where;
    std::function<bool(Quit&)> reach;  // from the cleared panel of the played level
  } cases[] = {
      {"the level-cleared panel with its rectangle", [](Quit& q) {
         return q.game->RunUntil([] { return Engine::Current().world().Find("House Ads Banners/Medium Rectangle"); }, 10);
       }},
      {"the main menu after Home", [](Quit& q) { return q.game->RunUntil([&] { return q.InScene("Menu"); }, 30); }},
      // Where the crash was seen: the banner under the level grid is up.
      {"the level screen with its banner", [](Quit& q) {
         return q.game->RunUntil([&] { return q.InScene("Menu") && Engine::Current().world().Find("House Ads Banners/Banner"); }, 40);
       }},
      {"the menu's quit prompt", [](Quit& q) {
         if (!q.game->RunUntil([&] { return q.InScene("Menu") && MenuManager::instance; }, 30)) return false;
         q.StopAutoplay();
         q.game->RunFor(1);
         MenuManager::instance->ShowQuit();
         q.game->RunFor(1);
         return true;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    SetUp();
    PlayTheLastLessonLevel();
    EXPECT_TRUE(c.reach(*this)) << "never reached";
    ShutDown();
  }
  // Every other scene of the build list, each reached from the menu after the played level.
  for (const std::string scene : {"Start", "Career", "Advanced", "One Touch", "CarEscape"}) {
    SCOPED_TRACE(scene);
    SetUp();
    PlayTheLastLessonLevel();
    ASSERT_TRUE(game->RunUntil([&] { return InScene("Menu"); }, 30));
    StopAutoplay();
    if (ModeCatalogue::Get().Find(scene)) {
      MenuManagerStatics::modeLoaded = scene;
      MenuManagerStatics::currentLevelNum = 0;
    }
    ASSERT_TRUE(game->LoadScene(scene)) << game->scenes().lastError();
    game->RunFor(4);  // a mode scene's controls are up by now
    EXPECT_TRUE(InScene(scene.c_str()));
    ShutDown();
  }
}

}  // namespace
}  // namespace bl::test
