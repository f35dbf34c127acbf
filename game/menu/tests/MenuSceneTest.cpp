/*
 * Loads the menu scene into a game harness, checks what it holds, walks through its panels with
 * simulated taps and measures its layout at three screen widths. Taps go in as raw pointer events
 * at a widget's screen centre, so a button that is covered or not wired up fails here as it would
 * for a player. Results are read back from the scene's MenuManager, its static choices and
 * PlayerPrefs. Steps within a test build on each other: one tap opens the panel on which the next
 * finds its button.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/common/ProgressKeys.h"
#include "game/menu/LoadingBarFill.h"
#include "game/menu/MenuManager.h"
#include "game/testing/GameHarness.h"
#include "packages/tween/TweenAnimation.h"

namespace bl {
namespace {

// The shipped "Menu" scene, opened through the build list and played with taps.
class MenuScene : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so the tests can use m without
  // checking it for null. The closing frame lets the scene run once before anything is looked at.
  void SetUp() override {
    ASSERT_TRUE(h.scenes().LoadScene(1)) << h.scenes().lastError();
    ASSERT_EQ(h.scenes().GetActiveScene().name, "Menu");
    m = h.world().FindObjectOfType<MenuManager>();
    ASSERT_NE(m, nullptr);
    h.Frame();
  }

  // Paths are relative to the Canvas object. A miss is recorded as a failure but does not stop the
  // test, and null comes back to the caller.
  GameObject* Get(const std::string& path) {
    GameObject* go = h.Find("Canvas/" + path);
    EXPECT_NE(go, nullptr) << path;
    return go;
  }
  glm::vec2 Centre(GameObject* go) {
    UIPlacement p;
    EXPECT_TRUE(UILayout::Placement(*go, p)) << go->name();
    // Half the size is the middle in the widget's own space; ToScreen turns it into the
    // coordinates that pointer events carry.
    return p.ToScreen(p.size * 0.5f);
  }
  // A tap on the middle of the widget, as a finger would give it, then time for its tween.
  void Tap(const std::string& path, double settle = 0.6) {
    GameObject* go = Get(path);
    if (!go) return;
    // The point is taken once and used for both press and release, so a widget that moves or
    // scales under the finger does not shift the tap. Press and release each get a frame of their
    // own.
    const glm::vec2 at = Centre(go);
    Push(InputEvent::Type::PointerDown, at);
    h.Frame();
    Push(InputEvent::Type::PointerUp, at);
    h.Frame();
    h.RunFor(settle);
  }
  void Push(InputEvent::Type type, glm::vec2 at) {
    InputEvent e{type};
    e.position = at;
    h.engine().input().Push(e);
  }
  // The panel the player sees: the one of the five that is switched on.
  std::string Showing() {
    std::string out;
    for (auto* p : {m->menuPanel.get(), m->carSelectionPanel.get(), m->modesPanel.get(),
                    m->levelsPanel.get(), m->quitPanel.get()}) {
      // Names are joined with a plus sign, so two panels left on together read as
      // "MainMenu+Garage" and no panel at all as an empty string. Either one fails a comparison
      // with a single name.
      if (p->activeSelf()) out += (out.empty() ? "" : "+") + p->name();
    }
    return out;
  }

  GameHarness h;
  MenuManager* m = nullptr;
};

TEST_F(MenuScene, HoldsEveryPanelGridAndCarTheMenuNeeds) {
  EXPECT_EQ(Showing(), "MainMenu");
  // Hidden panels wait at scale 0 for their entry tween, which only code plays.
  for (auto* p : {m->carSelectionPanel.get(), m->quitPanel.get(), m->modesPanel.get(),
                  m->levelsPanel.get()}) {
    SCOPED_TRACE(p->name());
    EXPECT_EQ(p->transform().localScale(), glm::vec3(0));
    auto* t = p->GetComponent<TweenAnimation>();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->autoPlay);
  }
  EXPECT_FALSE(m->loadingPanel->activeSelf()) << "the loading panel lifts once the menu is up";
  ASSERT_TRUE(m->loadingBar);
  EXPECT_TRUE(m->loadingBar->gameObject()->GetComponent<LoadingBarFill>()) << "a looping bar";

  // One object can carry several tweens, so the ids are gathered from all of its TweenAnimation
  // components and then looked up one by one.
  auto ids = [](GameObject* go) {
    std::set<std::string> out;
    for (auto* t : go->GetComponents<TweenAnimation>()) out.insert(t->tweenId);
    return out;
  };
  ASSERT_TRUE(m->logo);
  EXPECT_TRUE(ids(m->logo->gameObject()).count("2"));
  EXPECT_TRUE(ids(m->noCashObj.get()).count("0"));
  EXPECT_TRUE(ids(m->noCashObj.get()).count("1"));
  EXPECT_FALSE(m->settingsTweens.empty());
  EXPECT_FALSE(m->coinsText.empty());
  ASSERT_TRUE(m->musicSource);
  EXPECT_FALSE(m->musicSource->clip.empty());
  EXPECT_TRUE(m->OneShotPlayer);
  EXPECT_TRUE(m->CarUnlockEffect);

  // Grids: one lock, shiner and highlighter per level, every mark hidden in the scene.
  struct Grid {
    const char* name;
    size_t levels;
    // Pointers to the manager's own lists, so the loop below reads the scene's objects and not
    // copies of the lists.
    std::vector<Ref<GameObject>>*locks, *shiners, *lights;
  } grids[] = {
      {"Career", 10, &m->drivingModeLocks, &m->careerShiners, &m->careerHighlighters},
      {"shared", 20, &m->Ot_APModeLocks, &m->advanceShiners, &m->advanceHighlighters},
  };
  for (auto& g : grids) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(g.locks->size(), g.levels);
    EXPECT_EQ(g.shiners->size(), g.levels);
    EXPECT_EQ(g.lights->size(), g.levels);
    for (size_t i = 0; i < g.levels; ++i) {
      // Index 0 is level 1, whose lock is off from the start; the levels after it begin locked.
      EXPECT_EQ((*g.locks)[i]->activeSelf(), i > 0);
      EXPECT_FALSE((*g.shiners)[i]->activeSelf());
      EXPECT_FALSE((*g.lights)[i]->activeSelf());
    }
  }

  // The garage: 12 distinct cars, dearer as they go, only the first on show.
  ASSERT_EQ(m->cars.size(), 12u);
  EXPECT_EQ(m->carNames.size(), 12u);
  // A set drops duplicates, so it keeps 12 names only if no two cars share one.
  EXPECT_EQ(std::set<std::string>(m->carNames.begin(), m->carNames.end()).size(), 12u);
  ASSERT_EQ(m->carsPrices.size(), 12u);
  // The comparison starts at car 2 against car 1, and the next line requires car 1 to cost
  // something, so cars 1 to 11 all have a positive, rising price. The price of car 0 is left
  // unchecked.
  for (size_t i = 2; i < 12; ++i) EXPECT_GT(m->carsPrices[i], m->carsPrices[i - 1]) << i;
  EXPECT_GT(m->carsPrices[1], 0);
  EXPECT_EQ(m->carsPositions.size(), 12u);
  ASSERT_EQ(m->specsInfoClassObj.size(), 12u);
  for (auto& s : m->specsInfoClassObj) {
    for (float v : {s.speedVal, s.accelerationVal, s.engineVal, s.brakesVal}) {
      EXPECT_GT(v, 0.f);
      EXPECT_LE(v, 1.f);
    }
  }
  EXPECT_EQ(m->specs.size(), 4u);
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(m->cars[i]->activeSelf(), i == 0) << i;
  EXPECT_FALSE(m->prevCar->interactable);
}

TEST_F(MenuScene, TapsLeadFromTheMainMenuToALevelLoad) {
  Tap("MainMenu/Play");
  EXPECT_EQ(Showing(), "Garage");
  EXPECT_EQ(m->carSelectionPanel->transform().localScale(), glm::vec3(1));
  EXPECT_TRUE(m->playBtn->activeSelf());

  // Page to the second car: locked, with its price on the tag.
  Tap("Garage/Next");
  // Car numbers count from 0, so the second car is number 1 here, in the price list and in the
  // UnlockedCar key.
  EXPECT_EQ(m->displayCarNum, 1);
  EXPECT_TRUE(m->cars[1]->activeSelf());
  EXPECT_FALSE(m->cars[0]->activeSelf());
  EXPECT_TRUE(m->buyCar->activeSelf());
  EXPECT_FALSE(m->playBtn->activeSelf());
  EXPECT_EQ(m->price->GetComponentInChildren<Text>(true)->text(),
            std::to_string(m->carsPrices[1]));

  // Too poor: the pop-up, and nothing bought.
  Tap("Garage/Buy", 0.1);
  // The tap settles for only 0.1 s so that the pop-up is still up when it is checked; after 3.5 s
  // more it must have gone by itself.
  EXPECT_TRUE(m->popingUp());
  EXPECT_EQ(PlayerPrefs::GetInt(keys::UnlockedCar(1)), 0);
  h.RunFor(3.5);
  EXPECT_FALSE(m->popingUp());

  // Paying the price out of price plus 50 leaves exactly 50, whatever the scene charges for this
  // car.
  PlayerPrefs::SetInt(keys::coins, m->carsPrices[1] + 50);
  Tap("Garage/Buy");
  EXPECT_EQ(PlayerPrefs::GetInt(keys::UnlockedCar(1)), 1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 50);
  EXPECT_EQ(m->coinsText[0]->text(), "50");
  // Buying also selects the car: paging alone moved displayCarNum, while this is the chosen one.
  EXPECT_EQ(MenuManager::currentCarNum, 1);

  Tap("Garage/Drive");
  EXPECT_EQ(Showing(), "Modes");
  Tap("Modes/Advanced");
  EXPECT_EQ(Showing(), "Levels");
  EXPECT_TRUE(m->OT_APLevels->activeSelf());
  EXPECT_FALSE(m->drivingLevels->activeSelf());
  EXPECT_TRUE(m->advanceShiners[0]->activeSelf());
  Tap("Levels/Back");
  EXPECT_EQ(Showing(), "Modes");
  Tap("Modes/Career");
  EXPECT_TRUE(m->drivingLevels->activeSelf());

  // The lock over level 2 takes the tap; level 1 starts the load.
  Tap("Levels/CareerGrid/Level 2/Button", 0.1);
  EXPECT_FALSE(m->loadingPanel->activeSelf());
  Tap("Levels/CareerGrid/Level 1/Button", 0.1);
  EXPECT_TRUE(m->loadingPanel->activeSelf());
  // An unset mode reads as an empty string, which fails the comparison with "Career".
  EXPECT_EQ(MenuManager::modeLoaded.value_or(""), "Career");
  EXPECT_EQ(MenuManager::currentLevelNum, 0);
  // The loading panel is up, but 0.1 s after the tap the menu is still the active scene, so the
  // manager can still be inspected.
  EXPECT_EQ(h.scenes().GetActiveScene().name, "Menu");
}

TEST_F(MenuScene, BackButtonsAndTheQuitDialog) {
  Tap("MainMenu/Quit");
  EXPECT_EQ(Showing(), "QuitDialog");
  Tap("QuitDialog/Card/Stay");
  EXPECT_EQ(Showing(), "MainMenu");
  Tap("MainMenu/Play");
  Tap("Garage/Drive");
  Tap("Modes/Back");
  EXPECT_EQ(Showing(), "Garage");
  Tap("Garage/Back");
  EXPECT_EQ(Showing(), "MainMenu");

  // Settings open the tray; its music button mutes and the one under it unmutes.
  Tap("MainMenu/Settings");
  EXPECT_EQ(Get("MainMenu/TrayHolder/Tray")->transform().localScale(), glm::vec3(1));
  Tap("MainMenu/TrayHolder/Tray/Music/Button/MusicOn", 0.1);
  // The stored value runs opposite to the key's name: 1 means the music is muted, 0 that it plays.
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Music), 1);
  EXPECT_TRUE(m->musicSource->mute);
  Tap("MainMenu/TrayHolder/Tray/Music/Button", 0.1);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Music), 0);
  EXPECT_FALSE(m->musicSource->mute);
  h.RunFor(7);  // the tray tucks itself away
  // Opening was checked on the tray, closing is checked on its holder, which shrinks to nothing
  // and takes the tray with it.
  EXPECT_EQ(Get("MainMenu/TrayHolder")->transform().localScale(), glm::vec3(0));
}

// On a narrow, a reference and a wide phone screen every button of every panel lies fully
// on screen, is big enough for a thumb, and no label is too small to read.
TEST_F(MenuScene, ButtonsFitAndStayBigOnEveryScreenShape) {
  // With the height fixed at 720 these widths give 4:3, 16:9 and 20:9. Three widths, five panels
  // and two grids make 30 layouts, and the trace names the one that failed.
  for (int width : {960, 1280, 1600}) {
    Screen::SetSize(width, 720);
    for (auto* panel : {m->menuPanel.get(), m->carSelectionPanel.get(), m->modesPanel.get(),
                        m->levelsPanel.get(), m->quitPanel.get()}) {
      for (auto* grid : {m->drivingLevels.get(), m->OT_APLevels.get()}) {
        SCOPED_TRACE(std::to_string(width) + " " + panel->name() + " " + grid->name());
        for (auto* p : {m->menuPanel.get(), m->carSelectionPanel.get(), m->modesPanel.get(),
                        m->levelsPanel.get(), m->quitPanel.get()}) {
          p->SetActive(p == panel);
          // Hidden panels rest at scale 0 and no frame runs in this loop to play their entry
          // tween, so the scale is set by hand; otherwise the corners would collapse into one
          // point.
          p->transform().SetLocalScale(glm::vec3(1));
        }
        m->drivingLevels->SetActive(grid == m->drivingLevels.get());
        m->OT_APLevels->SetActive(grid == m->OT_APLevels.get());
        // Buying is offered for a locked car, so the button and the price tag are forced on to be
        // measured along with the rest.
        m->buyCar->SetActive(true);
        m->price->SetActive(true);
        for (auto* b : panel->GetComponentsInChildren<Button>(false)) {
          UIPlacement p;
          ASSERT_TRUE(UILayout::Placement(*b->gameObject(), p));
          for (glm::vec2 c : p.corners()) {
            // Half a pixel of slack absorbs rounding: at width 960 a corner may lie anywhere from
            // -0.5 to 960.5.
            EXPECT_GE(c.x, -0.5f) << b->gameObject()->name();
            EXPECT_LE(c.x, width + 0.5f) << b->gameObject()->name();
            EXPECT_GE(c.y, -0.5f) << b->gameObject()->name();
            EXPECT_LE(c.y, 720.5f) << b->gameObject()->name();
          }
          // The shorter side decides, so a button of 200 by 40 fails although it is wide.
          EXPECT_GE(std::min(p.size.x, p.size.y), 48.f) << b->gameObject()->name();
        }
        for (auto* t : panel->GetComponentsInChildren<Text>(false)) {
          EXPECT_GE(t->fontSize, 18) << t->gameObject()->name();
        }
      }
    }
  }
}

}  // namespace
}  // namespace bl
