/*
 * Drives GuiManager through built mode scenes and checks what the player would see and hear:
 * panels, texts, steering sprites, camera presets, volumes, analytics events and ad calls.
 * BuildModeScene from the fixture makes the scene, then h.Frame() lets the components start, and
 * only after that do the tests press buttons by calling gui's methods. Timed effects are followed
 * by running the game clock with h.RunFor or h.RunUntil. Table-driven tests rebuild the scene for
 * each row, which replaces gui and gm, so no pointer may be kept from one row to the next.
 */
#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/_button.h"
#include "game/gameplay/tests/ModeSceneFixture.h"

namespace bl::test {
namespace {

using GuiManagerTest = ModeSceneTest;

TEST_F(GuiManagerTest, StartResetsLevelCoinsAndReadsTheSteeringMethod) {
  // Set before the scene is built, so the 0 read after the frame can only come from the start of
  // the new scene.
  GuiManager::levelcoins = 700;
  PlayerPrefs::SetInt(keys::Controls, 2);
  BuildModeScene("Advanced", 0);
  h.Frame();
  EXPECT_EQ(GuiManager::levelcoins, 0);
  EXPECT_EQ(gui->controlValue(), 2);
  EXPECT_FALSE(VehicleSettings::steerWithTilt) << "the stored method is not applied at start";
  EXPECT_FALSE(VehicleSettings::steerWithWheel);
  // One Touch steers by wheel from the start, with no press of the steering button.
  BuildModeScene("One Touch", 0);
  h.Frame();
  EXPECT_TRUE(VehicleSettings::steerWithWheel);
}

TEST_F(GuiManagerTest, LevelClearedPanelStarsCountUpAndButtons) {
  BuildModeScene("Career", 9);
  h.Frame();
  // The total shown later is this stored number as it stands: 4321, not 4321 + 1000.
  PlayerPrefs::SetInt(keys::coins, 4321);
  GuiManager::levelcoins = 1000;
  // Drops whatever the scene played while starting, so the list compared below holds the panel's
  // clips alone.
  ClearPlayed();
  gui->LevelCleared();
  EXPECT_TRUE(gui->levelCleared());
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"level_cleared"});
  EXPECT_FLOAT_EQ(gm->musicSource->volume, 0.25f);
  EXPECT_EQ(Car(0)->GetComponent<CarController>()->maxEngineSoundVolume, 0.f);
  h.RunFor(0.5);
  EXPECT_NEAR(gui->clearedPanel->transform().localScale().x, 1, 1e-3) << "the panel scales in";
  EXPECT_FALSE(gui->stars[0]->isPlaying());
  h.RunFor(0.55);
  for (auto& s : gui->stars) EXPECT_TRUE(s->isPlaying());
  EXPECT_TRUE(gui->ParticlesRenderer->activeSelf());
  EXPECT_TRUE(gui->ParticlesRendererImage->activeSelf());
  EXPECT_EQ(gui->levelCoins->text(), "-");
  h.RunFor(0.9);
  EXPECT_EQ(gui->levelCoins->text(), "-") << "counting starts 2 s after the panel opens";
  // From 2 s on the shown value climbs every frame and ends exactly on the level's coins.
  std::vector<int> shown;
  // The "-" must be skipped because std::stoi throws on it. From 2 s to 3.3 s there are about 78
  // frames at 60 a second, so asking for more than 50 values leaves some slack.
  while (Time::time() < 3.3) {
    h.Frame();
    if (gui->levelCoins->text() != "-") shown.push_back(std::stoi(gui->levelCoins->text()));
  }
  // An assertion that stops the test here, because front() and back() below are undefined on an
  // empty vector.
  ASSERT_GT(shown.size(), 50u);
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  EXPECT_EQ(shown.back(), 1000);
  // A first value under 50 out of 1000 shows that the count starts near zero and not part-way up.
  EXPECT_LT(shown.front(), 50);
  EXPECT_EQ(gui->totalCoins->text(), "4321");
  EXPECT_TRUE(gui->totalCoins->gameObject()->GetComponent<TweenAnimation>()->isPlaying());
  auto clips = PlayedClips();
  EXPECT_EQ(clips, (std::vector<std::string>{"level_cleared", "counting", "total"}));
  // The counting source loops in the fixture, so it would never end by itself: the count has to
  // stop it.
  EXPECT_FALSE(gui->levelCoins->gameObject()->GetComponent<AudioSource>()->isPlaying());
  EXPECT_FALSE(gui->clearedPanelBtns[0]->isPlaying());
  h.RunFor(0.8);
  for (auto& b : gui->clearedPanelBtns) EXPECT_TRUE(b->isPlaying());
}

// Start has reset the level's coins to 0, so the dash stays and the total is already up at 2.1 s,
// with no count to wait for.
TEST_F(GuiManagerTest, NoCoinsCountsNothing) {
  BuildModeScene("Advanced", 0);
  h.Frame();
  PlayerPrefs::SetInt(keys::coins, 80);
  gui->LevelCleared();
  h.RunFor(2.1);
  EXPECT_EQ(gui->levelCoins->text(), "-");
  EXPECT_EQ(gui->totalCoins->text(), "80");
}

// The car-escape lots count as their own mode: One Touch being complete says nothing of them.
TEST_F(GuiManagerTest, LastLevelOfAModeHasNoNext) {
  // `progress` is stored under the mode's own key and compared with its number of levels. Career
  // ends at 10 and the others at 20, so 10 means "no next" for Career but not for Advanced.
  struct Case {
    std::string mode;
    int progress;
    bool next;
  } cases[] = {{"Career", 10, false},  {"Career", 9, true},      {"Advanced", 20, false},
               {"Advanced", 10, true}, {"One Touch", 20, false}, {"One Touch", 19, true},
               {"CarEscape", 20, false}, {"CarEscape", 3, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.mode + " " + std::to_string(c.progress));
    // A fresh store for each row keeps the progress of earlier rows out of this one.
    h.engine().SetStore(std::make_unique<MemoryStore>());
    // One Touch is complete in the rows of other modes. If the lots were judged by this key, the
    // row "CarEscape 3" would see 20 and lose its next button.
    PlayerPrefs::SetInt(keys::OneTouchLevelsUnlocked, c.mode == "One Touch" ? c.progress : 20);
    PlayerPrefs::SetInt(CatalogueMode(c.mode).progressKey, c.progress);
    BuildModeScene(c.mode, 0);
    h.Frame();
    gui->LevelCleared();
    EXPECT_EQ(gui->NextBtn->activeSelf(), c.next);
    EXPECT_EQ(gui->NewLevelsComingSoon->activeSelf(), !c.next);
  }
}

// The event depends on the mode and on whether the level was cleared before the restart. Names are
// compared letter for letter, including the capital D of "ADvanced".
TEST_F(GuiManagerTest, RestartEventsByModeAndState) {
  struct Case {
    std::string mode;
    bool cleared;
    std::string event;
  } cases[] = {
      {"Career", true, "Driving Mode Level Restarted After Completed"},
      {"Career", false, "Driving Mode Level Restarted From Pause"},
      {"Advanced", true, "ADvanced Mode Level Restarted After Completed"},
      {"Advanced", false, "ADvanced Mode Level Restarted From Pause"},
      {"One Touch", true, "One Touch Mode Level Restarted After Completed"},
      {"One Touch", false, "One Touch Mode Level Restarted From Pause"},
      {"CarEscape", true, "Car Escape Level Restarted After Completed"},
      {"CarEscape", false, "Car Escape Level Restarted From Pause"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.event);
    BuildModeScene(c.mode, 0);
    h.Frame();
    if (c.cleared) gui->LevelCleared();
    // Cleared after LevelCleared, so that only events sent by the restart itself are compared.
    analytics.Clear();
    gui->RestartLevel();
    EXPECT_EQ(analytics.events(), std::vector<std::string>{c.event});
    // The restart loads its scene some time after the call. Waiting for it here keeps a pending
    // load from running into the next row's scene.
    ASSERT_TRUE(h.RunUntil([&] { return h.Find(c.mode + " scene") != nullptr; }, 4));
  }
}

// Unpaused, the load comes between 2.95 s and 3.15 s after the press; paused, no interstitial is
// asked for and the load comes within 0.2 s.
TEST_F(GuiManagerTest, LeavingWaitsForTheInterstitialUnlessPaused) {
  struct Case {
    const char* op;
    bool paused;
    std::string scene;
    double before;  // the scene is still up this long after the press
    std::vector<std::string> ads;
  } cases[] = {
      {"RestartLevel", false, "Career", 2.95, {"HideRecBanner", "DisplayAd(true)"}},
      {"RestartLevel", true, "Career", 0, {"HideRecBanner"}},
      {"Home", false, "Menu", 2.95, {"HideRecBanner", "DisplayAd(true)"}},
      {"Home", true, "Menu", 0, {"HideRecBanner"}},
      {"Next", false, "Career", 2.95, {"HideRecBanner", "DisplayAd(true)"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + (c.paused ? " paused" : ""));
    BuildModeScene("Career", 0);
    FakeAds* ads = FakeAds::Install();
    h.Frame();
    if (c.paused) gui->GamePaused();
    // GamePaused makes an ad call of its own, DisplayAd(false), which would otherwise head the
    // list in the paused rows.
    ads->calls.clear();
    ASSERT_TRUE(h.Invoke("GuiManager", c.op));
    EXPECT_TRUE(gui->loadingPanel->activeSelf()) << "the loading panel shows at once";
    EXPECT_EQ(ads->calls, c.ads);
    if (c.before > 0) h.RunFor(c.before);
    // The scene built in code has no object of this name, while the scene loaded by name does.
    // That tells a finished reload of "Career" from the "Career" already open.
    EXPECT_EQ(h.Find(c.scene + " scene"), nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return h.Find(c.scene + " scene") != nullptr; }, 0.2));
    // The ads object is still alive after the scene change, so it is removed by hand before the
    // next row installs another.
    h.world().Destroy(ads->gameObject());
  }
}

// Indices count from 0: Career has 10 levels, so 9 wraps to 0, while Advanced goes on from 9 to 10
// and wraps at 19.
TEST_F(GuiManagerTest, NextAdvancesTheLevelAndWrapsAfterTheLast) {
  struct Case {
    std::string mode;
    int from, to;
  } cases[] = {{"Career", 3, 4},    {"Career", 9, 0},     {"Advanced", 9, 10},
               {"Advanced", 19, 0}, {"One Touch", 19, 0}, {"One Touch", 0, 1},
               {"CarEscape", 4, 5}, {"CarEscape", 19, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.mode + " " + std::to_string(c.from));
    BuildModeScene(c.mode, c.from);
    h.Frame();
    gui->Next();
    // Read before any frame runs: the index changes within the call, ahead of the load.
    EXPECT_EQ(MenuManagerStatics::currentLevelNum, c.to);
    ASSERT_TRUE(h.RunUntil([&] { return h.Find(c.mode + " scene") != nullptr; }, 4));
    EXPECT_EQ(MenuManagerStatics::modeLoaded, c.mode);
  }
}

// Presses go 0, 1, 2 and back to 0. controlSprites holds an "on" and an "off" picture for each
// method, so at value 1 the three images show entries 1, 2 and 5: "buttons", "wheel_on", "tilt".
TEST_F(GuiManagerTest, SteeringMethodButtonCycles) {
  struct Step {
    int value;
    std::vector<std::string> sprites;
    bool wheel, tilt;
  } steps[] = {{1, {"buttons", "wheel_on", "tilt"}, true, false},
               {2, {"buttons", "wheel", "tilt_on"}, false, true},
               {0, {"buttons_on", "wheel", "tilt"}, false, false},
               {1, {"buttons", "wheel_on", "tilt"}, true, false}};
  BuildModeScene("Career", 0);
  h.Frame();
  for (auto& s : steps) {
    SCOPED_TRACE(s.value);
    gui->Controls();
    EXPECT_EQ(gui->controlValue(), s.value);
    std::vector<std::string> sprites;
    for (auto& c : gui->controls) sprites.push_back(c->sprite.name);
    EXPECT_EQ(sprites, s.sprites);
    EXPECT_EQ(VehicleSettings::steerWithWheel, s.wheel);
    EXPECT_EQ(VehicleSettings::steerWithTilt, s.tilt);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Controls), s.value);
  }
  // A stored value outside the three methods starts the cycle again.
  PlayerPrefs::SetInt(keys::Controls, 7);
  // The stored value is read when the scene starts, hence the rebuild. From 7 a press gives 0, not
  // 8 and not 1.
  BuildModeScene("Career", 0);
  h.Frame();
  gui->Controls();
  EXPECT_EQ(gui->controlValue(), 0);
}

TEST_F(GuiManagerTest, CameraButtonCyclesThePresetsFromTheSecond) {
  BuildModeScene("Advanced", 0);
  h.Frame();
  for (int expected : {1, 2, 0, 1}) {
    gui->ChangeCamera();
    EXPECT_EQ(gui->camNum(), expected);
    EXPECT_EQ(gm->chaseCamera->thirdPersonHeight, gui->cameraHeights[expected]);
    EXPECT_EQ(gm->chaseCamera->thirdPersonDistance, gui->cameraDistances[expected]);
  }
}

TEST_F(GuiManagerTest, PauseTurnsTheSoundDownAndResumeRestoresFull) {
  BuildModeScene("Advanced", 0);
  // Installed before the first frame, so the two calls compared at the end are all that were made
  // since the scene started.
  FakeAds* ads = FakeAds::Install();
  h.Frame();
  // A volume other than 1 shows that resuming sets full volume and does not bring back the 0.5
  // from before the pause.
  AudioListener::SetVolume(0.5f);
  gui->GamePaused();
  EXPECT_TRUE(gui->isPaused());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 0.2f);
  h.RunFor(0.5);
  EXPECT_NEAR(gui->pausePanel->transform().localScale().x, 1, 1e-3);
  const double t = Time::time();
  h.RunFor(1);
  EXPECT_NEAR(Time::time() - t, 1, 1e-6) << "the game clock keeps running";
  gui->GameResumed();
  EXPECT_FALSE(gui->isPaused());
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.f);
  h.RunFor(0.5);
  EXPECT_NEAR(gui->pausePanel->transform().localScale().x, 0, 1e-3);
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"DisplayAd(false)", "HideRecBanner"}));
}

// No ads object is installed here, so pausing, resuming, clearing and leaving must each work
// without one, and the menu must still load.
TEST_F(GuiManagerTest, NoAdPolicyNoAdCalls) {
  BuildModeScene("Career", 0);
  h.Frame();
  gui->GamePaused();
  gui->GameResumed();
  gui->LevelCleared();
  gui->Home();
  EXPECT_TRUE(h.RunUntil([&] { return h.Find("Menu scene") != nullptr; }, 4));
}

TEST_F(GuiManagerTest, PauseButtonRecordsThePress) {
  OpenScene("Career");
  // The scene has no GuiManager, so recording the press must not depend on one.
  auto* button = GameObject::Create("Pause")->AddComponent<_button>();
  ASSERT_TRUE(h.Invoke("Pause", "_onclick_pause"));
  EXPECT_EQ(PlayerPrefs::GetInt(keys::PauseAdCallDB), 1);
  (void)button;
}

// The window going to the background presses the pause button for the player, once, and
// only while a level is being driven.
TEST_F(GuiManagerTest, LosingTheWindowPausesALevelInPlayAsItsButtonWould) {
  BuildModeScene("Career", 0);
  GameObject* hud = GameObject::Create("HUD");
  GameObject* bar = GameObject::Create("Top Bar");
  bar->SetParent(hud);
  // The fixture's pause panel is also named "Pause" but has no Button, so the name alone does not
  // tell the two apart.
  GameObject* pause = GameObject::Create("Pause");
  pause->SetParent(bar);
  int presses = 0;
  // The level is paused only through this listener, so isPaused() turning true proves that the
  // button was really pressed.
  pause->AddComponent<Button>()->AddListener([&] {
    ++presses;
    gui->GamePaused();
  });
  h.Frame();
  GuiManager::PauseFromOutside();
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(gui->isPaused());
  GuiManager::PauseFromOutside();
  EXPECT_EQ(presses, 1) << "paused already: the player resumes";
  gui->GameResumed();
  pause->SetActive(false);  // a cut-scene: no pause button to press
  GuiManager::PauseFromOutside();
  EXPECT_EQ(presses, 1);
  // Shown again, so that in the last check only the cleared level can hold the press back.
  pause->SetActive(true);
  gui->LevelCleared();
  GuiManager::PauseFromOutside();
  EXPECT_EQ(presses, 1) << "nothing to pause once the level is cleared";
}

TEST_F(GuiManagerTest, DestinationReachesTheLiveHud) {
  BuildModeScene("Career", 0);
  h.Frame();
  EXPECT_EQ(GuiManager::instance.get(), gui);
  // The load destroys the HUD, so gui must not be used after this line. The static instance reads
  // as empty instead of dangling.
  ASSERT_TRUE(h.LoadScene("Menu"));
  EXPECT_FALSE(GuiManager::instance) << "gone with its scene";
}

}  // namespace
}  // namespace bl::test
