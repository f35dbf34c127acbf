/*
 * Drives MenuManager through the flows a player meets: level screens, panels, music, choosing a
 * level, adverts, links and quitting. Tests call its methods directly or through Invoke, which
 * names the object and method and passes an argument as scene content does, and then check panels,
 * sounds, saved values and recorded calls. Delayed behaviour is pinned from both sides, with one
 * check shortly before the expected moment and another shortly after. Settings read at start have
 * to be stored between Build and the first frame.
 */
#include "game/menu/tests/MenuFixture.h"

#include "engine/core/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"

namespace bl::test {
namespace {

// A stored value of n opens levels 0 to n and marks level n, so 3 gives four dots and the mark
// {3}. When n equals the number of levels, the mark stays on the last one: 10 in Career marks 9.
// An absent key behaves like 0.
TEST_F(MenuTest, LevelScreenLocksAndMarksFollowProgress) {
  struct Case {
    const char* mode;
    int unlocked;
    std::string locks;
    std::vector<int> marks;
  } cases[] = {
      {"Career", -1, ".LLLLLLLLL", {0}},  // key absent
      {"Career", 3, "....LLLLLL", {3}},
      {"Career", 10, "..........", {9}},
      {"Advanced", 0, ".LLLLLLLLLLLLLLLLLLL", {0}},
      {"One Touch", 5, "......LLLLLLLLLLLLLL", {5}},
      {"Advanced", 20, "....................", {19}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " at " + std::to_string(c.unlocked));
    Fresh();
    Build();
    // A negative value leaves the key unwritten, which is how the absent case is made.
    if (c.unlocked >= 0) PlayerPrefs::SetInt(ModeCatalogue::Get().Find(c.mode)->progressKey, c.unlocked);
    h.Frame();
    // A mark left on by the scene is cleared once every level is done.
    if (c.unlocked == 10)
      m->careerShiners[3]->SetActive(true), m->careerHighlighters[3]->SetActive(true);
    ASSERT_TRUE(h.Invoke("Menu", "ShowLevelScreen", OpArg::String(c.mode)));
    const bool career = std::string(c.mode) == "Career";
    EXPECT_EQ(m->drivingLevels->activeSelf(), career);
    EXPECT_EQ(m->OT_APLevels->activeSelf(), !career);
    if (career) {
      EXPECT_EQ(Locks(m->drivingModeLocks), c.locks);
      EXPECT_EQ(Marks(m->careerShiners, m->careerHighlighters), c.marks);
    } else {
      EXPECT_EQ(Locks(m->Ot_APModeLocks), c.locks);
      EXPECT_EQ(Marks(m->advanceShiners, m->advanceHighlighters), c.marks);
    }
    EXPECT_TRUE(m->levelsPanel->activeSelf());
    EXPECT_FALSE(m->modesPanel->activeSelf());
  }
}

TEST_F(MenuTest, SharedGridMovesItsMarksBetweenModes) {
  Build();
  PlayerPrefs::SetInt(keys::OneTouchLevelsUnlocked, 5);
  PlayerPrefs::SetInt(keys::AdvancedLevelsUnlocked, 0);
  h.Frame();
  m->ShowLevelScreen("One Touch");
  EXPECT_EQ(Marks(m->advanceShiners, m->advanceHighlighters), std::vector<int>{5});
  // The same twenty buttons now show another mode, so this call has to take the mark off level 5
  // and lock levels 1 to 5 again, as well as marking level 0.
  m->ShowLevelScreen("Advanced");
  EXPECT_EQ(Marks(m->advanceShiners, m->advanceHighlighters), std::vector<int>{0});
  EXPECT_EQ(Locks(m->Ot_APModeLocks), ".LLLLLLLLLLLLLLLLLLL");
}

// The stored value means muted: 0 or no key plays music, and both 1 and 2 silence it. A press
// writes the opposite as 0 or 1, so 2 becomes 0 and is never written back. The music button is
// shown only while music plays.
TEST_F(MenuTest, MusicSettingAtStartAndToggle) {
  struct Case {
    int stored;  // -1: absent
    bool mutedAtStart;
    int afterPress;
  } cases[] = {{-1, false, 1}, {0, false, 1}, {1, true, 0}, {2, true, 0}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.stored);
    Fresh();
    Build();
    if (c.stored >= 0) PlayerPrefs::SetInt(keys::Music, c.stored);
    h.Frame();
    EXPECT_EQ(m->musicSource->mute, c.mutedAtStart);
    EXPECT_EQ(m->musicBtn->activeSelf(), !c.mutedAtStart);
    // Drops sounds from building and starting the scene, so the list below holds the press alone.
    ClearPlayed();
    m->Music();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::Music), c.afterPress);
    EXPECT_EQ(m->musicSource->mute, c.afterPress == 1);
    EXPECT_EQ(m->musicBtn->activeSelf(), c.afterPress == 0);
    EXPECT_EQ(PlayedClips(), std::vector<std::string>{"click"});
  }
}

TEST_F(MenuTest, PanelNavigationSoundsDependOnTheOpenPanel) {
  Build();
  h.Frame();
  ClearPlayed();
  m->ShowQuit();
  EXPECT_TRUE(m->quitPanel->activeSelf());
  EXPECT_FALSE(m->menuPanel->activeSelf());
  // The argument is the panel being left, and it picks the sound: leaving the quit dialog plays
  // dont_quit, while leaving the modes panel at the end of this test plays the plain click.
  // Leaving the garage for the modes plays car_select.
  m->ShowMenu(m->quitPanel.get());  // staying in the game
  EXPECT_FALSE(m->quitPanel->activeSelf());
  EXPECT_TRUE(m->menuPanel->activeSelf());
  m->ShowCarSelection(m->menuPanel.get());
  EXPECT_TRUE(m->carSelectionPanel->activeSelf());
  EXPECT_TRUE(m->carSelectionPanel->GetComponent<TweenAnimation>()->isPlaying());
  m->ShowModeScreen(m->carSelectionPanel.get());
  EXPECT_TRUE(m->modesPanel->activeSelf());
  m->ShowMenu(m->modesPanel.get());
  EXPECT_EQ(PlayedClips(),
            (std::vector<std::string>{"click", "dont_quit", "click", "car_select", "click"}));
}

TEST_F(MenuTest, MainMenuSlidesInFromTheLeftAndHidesTheBanner) {
  FakeAds* ads = FakeAds::Install();
  Build();
  // Placed before the first frame. The fixture uses 640 nowhere itself, so arriving there shows
  // that the slide ends at the scene's own position and not at a fixed one.
  m->menuPanel->transform().SetPosition({640, 360, 0});
  h.Frame();
  m->ShowMenu(m->modesPanel.get());
  EXPECT_FLOAT_EQ(m->menuPanel->transform().position().x, -2000);
  h.RunFor(0.7);
  EXPECT_NEAR(m->menuPanel->transform().position().x, 640, 1e-3);
  EXPECT_EQ(ads->calls, std::vector<std::string>{"HideRecBanner"});
}

TEST_F(MenuTest, LaunchEventOncePerProcessAfterTwoSeconds) {
  Build();
  h.Frame();
  EXPECT_TRUE(MenuManager::gameLaunched);
  EXPECT_EQ(analytics.initializeCount(), 1);
  h.RunFor(1.9);
  EXPECT_FALSE(analytics.Contains("Game is Launched"));
  h.RunFor(0.2);
  EXPECT_EQ(analytics.events(), std::vector<std::string>{"Game is Launched"});

  // Back to the menu from a mode scene: the flag survives, nothing is sent.
  ASSERT_TRUE(h.LoadScene("Menu"));
  Build();
  // Longer than the two-second delay, so a second launch event would have been sent by now. The
  // initialize count does go up, since that happens for each menu.
  h.RunFor(3);
  EXPECT_EQ(analytics.Count("Game is Launched"), 1);
  EXPECT_EQ(analytics.initializeCount(), 2);
}

TEST_F(MenuTest, ChoosingALevelLoadsItsModeAfterTheLoadingPanel) {
  FakeAds* ads = FakeAds::Install();
  Build();
  h.Frame();
  PlayerPrefs::SetInt("AdvancedLevelsUnlocked", 7);
  m->ShowLevelScreen("Advanced");
  ASSERT_TRUE(h.Invoke("Menu", "SelectLevel", OpArg::Int(7)));
  EXPECT_EQ(MenuManager::modeLoaded, "Advanced");
  EXPECT_EQ(MenuManager::currentLevelNum, 7);
  EXPECT_TRUE(m->loadingPanel->activeSelf()) << "the loading panel shows in the same frame";
  EXPECT_EQ(ads->calls, std::vector<std::string>{"DisplayAd(true)"});
  // The load waits about three seconds behind the loading panel; the next wait allows one more
  // second for the scene to change.
  h.RunFor(2.95);
  EXPECT_NE(ActiveScene(), "Advanced");
  // Held as a Ref because it turns false once its object is destroyed, which a raw pointer could
  // not show.
  Ref<Image> bar = m->loadingBar;
  ASSERT_TRUE(h.RunUntil([] { return ActiveScene() == "Advanced"; }, 1.0));
  EXPECT_FALSE(bar) << "the menu scene is gone";
  EXPECT_EQ(MenuManager::modeLoaded, "Advanced") << "hand-over state outlives the menu";
}

// A level button's argument is scene content: an index that is no level of the mode (or one
// beyond 32 bits, which would have wrapped to a level) loads nothing and says so in one line.
TEST_F(MenuTest, ALevelIndexOutsideTheModeLoadsNothing) {
  Build();
  h.Frame();
  m->ShowLevelScreen("Career");
  std::vector<std::string> lines;
  // The sink writes to the local vector by reference, so it has to be removed before that vector
  // goes out of scope.
  const int sink = Log::AddSink([&](std::string_view l) { lines.emplace_back(l); });
  for (int64_t index : {10, -1}) ASSERT_TRUE(h.Invoke("Menu", "SelectLevel", OpArg::Int(index)));
  // This is 2 to the power 32, whose low 32 bits are all zero, so cutting it down would have
  // chosen level 0. It is turned away while the argument is converted, hence the different
  // message.
  h.Invoke("Menu", "SelectLevel", OpArg::Int(4294967296));
  Log::RemoveSink(sink);
  EXPECT_EQ(MenuManager::currentLevelNum, 0);
  // The telling check for the large index: a wrapped one would also leave level number 0, but it
  // would have set the mode.
  EXPECT_FALSE(MenuManager::modeLoaded.has_value());
  EXPECT_FALSE(m->loadingPanel->activeSelf());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "MenuManager: level index 10 is not a level of \"Career\" (limit: from 0 to 9)");
  EXPECT_EQ(lines[1], "MenuManager: level index -1 is not a level of \"Career\" (limit: from 0 to 9)");
  EXPECT_NE(lines[2].find("cannot take an integer argument"), std::string::npos) << lines[2];
  const std::string before = ActiveScene();
  // A real choice changes scene after about three seconds, so four are enough to notice one.
  h.RunFor(4);
  EXPECT_EQ(ActiveScene(), before) << "no scene was loaded";
}

TEST_F(MenuTest, LoadIsLetInOnlyOnceProgressReachesNinetyPercent) {
  Build();
  h.Frame();
  m->ShowLevelScreen("Career");
  m->SelectLevel(0);
  m->loadingBar->SetFillAmount(0.05f);  // the bar is not reset: it starts where the scene has it
  h.RunFor(3.0);
  Ref<Image> bar = m->loadingBar;
  int frames = 0;
  // The scene is tested before the bar is read, because the bar goes away with the menu. The cap
  // of 10 frames ends the loop if the load never finishes.
  while (ActiveScene() != "Career" && frames < 10) {
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.05f) << "no progress has been added yet";
    h.Frame();
    ++frames;
  }
  EXPECT_EQ(ActiveScene(), "Career");
  EXPECT_EQ(frames, 2) << "read on the frame after the request, let in once at 0.9";
}

TEST_F(MenuTest, OpenUrlPassesOnlyWebLinks) {
  Build();
  h.Frame();
  ClearPlayed();
  m->OpenURL("https://example.org/bayline");
  m->OpenURL("file:///etc/passwd");
  // Starting with https is not enough: this link also holds a quote, a semicolon and a space, and
  // it never reaches the device.
  m->OpenURL("https://example.org/\"; reboot");
  m->OpenURL("javascript:alert(1)");
  EXPECT_EQ(device.openedLinks, std::vector<std::string>{"https://example.org/bayline"});
  EXPECT_EQ(PlayedClips().size(), 4u) << "the click plays either way";
}

TEST_F(MenuTest, QuitPlaysItsSoundThenQuits) {
  Build();
  h.Frame();
  ClearPlayed();
  m->Quit();
  EXPECT_TRUE(PlayedClips().empty());
  h.Frame();
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"do_quit"});
  // The quit follows the sound by about one second: none has come after 0.95 s, and exactly one
  // after 1.05 s.
  h.RunFor(0.95);
  EXPECT_EQ(device.quits, 0);
  h.RunFor(0.1);
  EXPECT_EQ(device.quits, 1);
}

TEST_F(MenuTest, QuitAdAndFreeCoinsGoToTheAdPolicyWhenThereIsOne) {
  Build();
  h.Frame();
  m->QuitAd();  // no policy: nothing happens
  m->FreeCoins();
  // The event is counted even with no advert policy installed, so it records the request and not a
  // finished video.
  EXPECT_EQ(analytics.Count("Rewarded Video Watched For Free Coins"), 1);
  FakeAds* ads = FakeAds::Install();
  m->QuitAd();
  m->FreeCoins();
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"DisplayAd(false)", "DisplayRewardedAd"}));
  EXPECT_EQ(analytics.Count("Rewarded Video Watched For Free Coins"), 2);
}

TEST_F(MenuTest, LogoReplaysSevenSecondsAfterStartThenEveryFive) {
  Build();
  h.Frame();
  TweenAnimation* logo = m->logo.get();
  // Takes a time on the game clock and runs only what is left until then, so the checks don't add
  // up their own delays. Calls must go forward in time.
  auto playingAt = [&](double t) {
    h.RunFor(t - Time::time());
    return logo->isPlaying();
  };
  EXPECT_FALSE(playingAt(6.9));
  EXPECT_TRUE(playingAt(7.1));
  // The replay begun at 7 s has ended by now, so playing again at 12.1 s means a new start, 7 + 5
  // = 12.
  EXPECT_FALSE(playingAt(11.9));
  EXPECT_TRUE(playingAt(12.1));
}

TEST_F(MenuTest, ReplayTweenAnimRestartsAfterThreeSeconds) {
  Build();
  h.Frame();
  TweenAnimation* t = m->settingsTweens[0].get();
  // The argument is the object carrying the tween, not the tween itself.
  ASSERT_TRUE(h.Invoke("Menu", "ReplayTweenAnim", OpArg::Object(t->gameObject())));
  h.RunFor(2.9);
  EXPECT_FALSE(t->isPlaying());
  h.RunFor(0.2);
  EXPECT_TRUE(t->isPlaying());
}

// Uses the Start scene alone, without Build, so the change to the menu comes from what that scene
// holds.
TEST_F(MenuTest, StartSceneOpensTheMenuAfterFiveSeconds) {
  ASSERT_TRUE(h.LoadScene("Start"));
  h.RunFor(4.9);
  EXPECT_EQ(ActiveScene(), "Start");
  h.RunFor(0.2);
  EXPECT_EQ(ActiveScene(), "Menu");
}

}  // namespace
}  // namespace bl::test
