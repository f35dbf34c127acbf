// A level chosen on the star grid of the real menu, flown in by the intro camera, driven to
// its bay by the autopilot, and its stars back on the grid.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/PlayerCues.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Screen.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILayout.h"
#include "game/common/HandOverState.h"
#include "game/common/LevelRecord.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/GuiManager.h"
#include "game/gameplay/LevelScore.h"
#include "game/gameplay/LevelStartingCamera.h"
#include "game/gameplay/fadescript.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/levels/LevelInfo.h"
#include "game/menu/LevelSelectionNew.h"
#include "game/menu/MenuManager.h"
#include "game/testing/GameHarness.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {

class GridPlayTest : public ::testing::Test {
 protected:

  // By path from a root, through inactive objects too.
  GameObject* Get(const std::string& path) {
    // For "Canvas/Modes", h.Find gets "Canvas" and FindChild gets "Modes". A path without a slash
    // names the root itself, as npos makes substr take the whole string.
    const auto slash = path.find('/');
    GameObject* root = h.Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->FindChild(path.substr(slash + 1));
  }

  // A failed ASSERT here leaves only this helper: the calling test goes on.
  void Click(const std::string& path) {
    GameObject* go = Get(path);
    ASSERT_NE(go, nullptr) << path;
    auto* b = go->GetComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    b->Click();
  }

  GameHarness h;
};

TEST_F(GridPlayTest, ALevelClearedFromTheGridShowsItsStarsThere) {
  PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, 1);  // Career 2, level 2 of set 1, is open
  ASSERT_TRUE(h.LoadScene("Menu")) << h.scenes().lastError();
  h.RunFor(0.2);
  // From the mode screen, as the menu's own buttons lead there.
  Get("Canvas/MainMenu")->SetActive(false);
  Get("Canvas/Modes")->SetActive(true);
  Click("Canvas/Modes/Star Levels");
  ASSERT_TRUE(Get("Canvas/Chapters")->activeSelf());
  EXPECT_FALSE(Get("Canvas/Modes")->activeSelf());
  Click("Canvas/Chapters/Basic Parking Chap 1");
  ASSERT_TRUE(Get("Canvas/Level Grid")->activeSelf());
  Click("Canvas/Level Grid/Basic Parking Chap 1/Page 1/Level 2");
  EXPECT_TRUE(LevelSelectionNewStatics::basicMode1Status);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BasicMode1Level), 2);
  Click("Canvas/Level Grid/Play");
  ASSERT_TRUE(h.RunUntil([] { return ActiveScene() == "Career"; }, 8)) << "the level never loaded";
  EXPECT_EQ(MenuManagerStatics::modeLoaded, "Career");
  EXPECT_EQ(MenuManagerStatics::currentLevelNum, 1);

  // The intro flight starts at level 2's start point and hands over to the start button.
  GameObject* intro = Get("Intro Camera");
  ASSERT_NE(intro, nullptr);
  h.Frame();
  auto* flight = intro->GetComponent<LevelStartingCamera>();
  ASSERT_NE(flight, nullptr);
  const Transform& level2 = *Get("Levels/Level 2")->GetComponent<LevelInfo>()->start;
  const glm::vec3 from = level2.position() + level2.rotation() * flight->startOffset;
  EXPECT_LT(glm::length(intro->transform().position() - from), 1e-3f);
  GameObject* start = Get("Intro HUD/Start Engine");
  ASSERT_TRUE(h.RunUntil([&] { return start->activeSelf(); }, 12)) << "no hand-over";
  EXPECT_FALSE(intro->activeSelf());
  Click("Intro HUD/Start Engine");

  GameManager* gm = GameManager::instance.get();
  ASSERT_NE(gm, nullptr);
  GameObject* level = gm->levelBehaviours.at(1).levelObj.get();
  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->car = gm->cars.at(0)->GetComponent<CarController>();
  pilot->routeFrom = level->FindChild("Route")->GetComponent<AutopilotRoute>();
  pilot->timeout = 150.f;
  GuiManager* gui = GuiManager::instance.get();
  ASSERT_TRUE(h.RunUntil([&] { return gui->levelCleared(); }, 120)) << "never reached the bay";

  const int stars = PlayerPrefs::GetInt("BasicMode1Level1Stars");
  ASSERT_GE(stars, 1);
  ASSERT_LE(stars, 3);
  EXPECT_EQ(LevelScore::instance->earnedStars(), stars);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BasicMode1CompletedLevel), 1) << "one level of the set cleared";
  EXPECT_EQ(PlayerPrefs::GetString("Level2"), "Clear");
  EXPECT_GT(PlayerPrefs::GetInt(keys::LicenseScore), 0);
  // The panel still plays every star; those not earned are dimmed.
  for (int i = 0; i < 3; ++i) {
    auto* img = Get("HUD/Level Cleared Panel/Window/Star " + std::to_string(i + 1))->GetComponent<Image>();
    EXPECT_EQ(img->color.a < 1.f, i >= stars) << "star " << i + 1;
  }

  // "Next" plays level 3, and its flight starts at level 3's start, not at the level the
  // grid chose.
  ASSERT_TRUE(h.RunUntil([&] { return gui->NextBtn->transform().localScale().x > 0.9f; }, 8));
  Click("HUD/Level Cleared Panel/Window/Next");
  ASSERT_TRUE(h.RunUntil(
      [&] {
        GameObject* l3 = Get("Levels/Level 3");
        return l3 && l3->activeSelf();
      },
      8))
      << "level 3 never loaded";
  EXPECT_EQ(MenuManagerStatics::currentLevelNum, 2);
  h.Frame();
  intro = Get("Intro Camera");
  ASSERT_NE(intro, nullptr);
  ASSERT_TRUE(intro->activeSelf());
  flight = intro->GetComponent<LevelStartingCamera>();
  const Transform& level3 = *Get("Levels/Level 3")->GetComponent<LevelInfo>()->start;
  const glm::vec3 next = level3.position() + level3.rotation() * flight->startOffset;
  EXPECT_LT(glm::length(intro->transform().position() - next), 1e-3f);

  ASSERT_TRUE(h.LoadScene("Menu"));
  h.RunFor(0.2);
  Get("Canvas/Level Grid")->SetActive(true);
  GameObject* holder = Get("Canvas/Level Grid/Basic Parking Chap 1/Page 1/Level 2/Stars");
  ASSERT_NE(holder, nullptr);
  for (int s = 1; s <= 3; ++s) EXPECT_EQ(holder->children()[3 + s]->activeSelf(), s == stars) << s;
  const std::string page = "Canvas/Level Grid/Basic Parking Chap 1/Page 1/";
  EXPECT_TRUE(Get(page + "Level 2/Passed")->activeSelf());
  EXPECT_FALSE(Get(page + "Level 3/Passed")->activeSelf());
  EXPECT_FALSE(Get(page + "Level 3/Lock")->activeSelf()) << "the next level opens";
  EXPECT_TRUE(Get(page + "Level 4/Lock")->activeSelf());
}

// A level that opens with a story or the lesson has no intro flight over it, whichever way
// it was opened: chosen on the grid, reached by "Next" after a grid choice, or from the
// menu's level screen. No fade and no start button while the opening plays, and the car is
// not left held.
TEST_F(GridPlayTest, ALevelWithAnOpeningOfItsOwnHasNoFlightHoweverItIsOpened) {
  struct Way {
    const char* name;
    void (*open)(int index);
  } ways[] = {
      {"the grid", [](int index) {
         LevelSelectionNewStatics::basicMode1Status = true;
         PlayerPrefs::SetInt(keys::BasicMode1Level, index + 1);
       }},
      {"Next after a grid choice", [](int index) {
         LevelSelectionNewStatics::basicMode1Status = true;
         PlayerPrefs::SetInt(keys::BasicMode1Level, index);
       }},
      {"the level screen", [](int) { ClearLevelSetFlags(); }},
  };
  for (int index : {0, 4, 5, 6, 8}) {
    for (const Way& way : ways) {
      SCOPED_TRACE("Career " + std::to_string(index + 1) + " from " + way.name);
      h.engine().SetStore(std::make_unique<MemoryStore>());
      ResetHandOverState();
      PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, 9);
      MenuManagerStatics::modeLoaded = "Career";
      MenuManagerStatics::currentLevelNum = index;
      way.open(index);
      ASSERT_TRUE(h.LoadScene("Career")) << h.scenes().lastError();
      GameObject* start = Get("Intro HUD/Start Engine");
      auto* fade = Get("Intro Fade")->GetComponent<fadescript>();
      ASSERT_NE(start, nullptr);
      std::string seen;
      h.RunUntil(
          [&] {
            if (!PlayerCues::current().waiting()) return false;
            if (start->activeSelf()) seen = "the start button";
            if (fade->enabled()) seen = "the fade";
            return !seen.empty();
          },
          14);
      EXPECT_TRUE(seen.empty()) << seen << " over the opening (" << PlayerCues::current().waitReason() << ")";
      if (index != 0) {
        ASSERT_TRUE(h.RunUntil([] { return !PlayerCues::current().waiting(); }, 10)) << "the opening never ended";
        GameManager* gm = GameManager::instance.get();
        auto* body = gm->cars.at(static_cast<size_t>(MenuManagerStatics::currentCarNum))->GetComponent<Rigidbody>();
        EXPECT_EQ(body->constraints(), RigidbodyConstraints::None) << "the car is left held";
      }
    }
  }
  ResetHandOverState();
}

// Every screen that opens levels (the level screen, the star grid's five sets, the chapter
// panel) shows a level locked exactly while its own mode has not opened it, and none opens a
// level that is locked, on a fresh install and part way through, also with a save that
// holds marks of levels played out of turn.
TEST_F(GridPlayTest, NoScreenOpensALevelItsModeHasNotOpened) {
  struct Progress {
    const char* name;
    int career, advanced, oneTouch;
    bool strayMarks;
  } states[] = {{"a fresh install", 0, 0, 0, false}, {"part way", 3, 12, 1, true}};
  for (const Progress& st : states) {
    SCOPED_TRACE(st.name);
    h.engine().SetStore(std::make_unique<MemoryStore>());
    PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, st.career);
    PlayerPrefs::SetInt(keys::AdvancedLevelsUnlocked, st.advanced);
    PlayerPrefs::SetInt(keys::OneTouchLevelsUnlocked, st.oneTouch);
    if (st.strayMarks) {
      PlayerPrefs::SetInt(keys::DrivingCompletedLevel, 10);
      PlayerPrefs::SetInt(keys::BasicMode3CompletedLevel, 10);
      PlayerPrefs::SetString("Level30", "Clear");
    }
    ASSERT_TRUE(h.LoadScene("Menu")) << h.scenes().lastError();
    h.RunFor(0.2);
    MenuManager* m = MenuManager::instance.get();
    ASSERT_NE(m, nullptr);
    int opened = 0;
    // After a press: whatever was sent to load is open in its own mode.
    auto expectOnlyOpen = [&](const std::string& where) {
      if (!MenuManagerStatics::modeLoaded) return;
      ++opened;
      EXPECT_TRUE(LevelIsOpen(*MenuManagerStatics::modeLoaded, MenuManagerStatics::currentLevelNum))
          << where << " opened " << *MenuManagerStatics::modeLoaded << " " << MenuManagerStatics::currentLevelNum + 1;
      ResetHandOverState();
    };
    auto expectLock = [&](GameObject* lock, const LevelRef& level, const std::string& where) {
      ASSERT_NE(lock, nullptr) << where;
      EXPECT_EQ(lock->activeSelf(), !LevelIsOpen(level.mode, level.index)) << where;
    };

    // The menu's level screen, each mode.
    for (const Mode& mode : ModeCatalogue::Get().modes()) {
      m->ShowLevelScreen(mode.name);
      GameObject* grid = (mode.isLesson() ? m->drivingLevels : m->OT_APLevels).get();
      const auto& locks = mode.isLesson() ? m->drivingModeLocks : m->Ot_APModeLocks;
      for (int i = 0; i < mode.levelCount(); ++i) {
        const std::string where = "level screen " + mode.name + " " + std::to_string(i + 1);
        ResetHandOverState();
        expectLock(locks.at(static_cast<size_t>(i)).get(), {mode.name, i}, where);
        GameObject* b = grid->FindChild("Level " + std::to_string(i + 1) + "/Button");
        ASSERT_NE(b, nullptr) << where;
        b->GetComponent<Button>()->Click();
        expectOnlyOpen(where);
      }
    }
    // The star grid, set by set.
    Get("Canvas/MainMenu")->SetActive(false);
    for (int set = 1; set <= 5; ++set) {
      ChapterSelectionStatics::modeNum = set;
      GameObject* grid = Get("Canvas/Level Grid");
      grid->SetActive(false);
      grid->SetActive(true);
      const std::string name = LevelSelectionNew::kSetNames[set - 1];
      for (int number = 1; number <= 10; ++number) {
        const std::string where = "grid set " + std::to_string(set) + " level " + std::to_string(number);
        const int page = number <= 4 ? 1 : number <= 8 ? 2 : 3;
        GameObject* b = grid->FindChild(name + "/Page " + std::to_string(page) + "/Level " + std::to_string(number));
        ASSERT_NE(b, nullptr) << where;
        LevelRef level;
        ASSERT_TRUE(levelmap::LevelOfSet(set, number, level));
        expectLock(b->FindChild("Lock"), level, where);
        ResetHandOverState();
        PlayerPrefs::SetInt(keys::kLevelSetPrefixes[set - 1], 0);
        b->GetComponent<Button>()->Click();
        if (Get("Canvas/Level Grid/Play")->activeSelf()) Click("Canvas/Level Grid/Play");
        expectOnlyOpen(where);
        Get("Canvas/Level Grid/Play")->SetActive(false);
      }
      grid->SetActive(false);
    }
    // The chapter panel, chapter by chapter.
    GameObject* panel = Get("Canvas/Chapter Panel");
    panel->SetActive(false);
    panel->SetActive(true);
    for (int n = 1; n <= 40; ++n) {
      const int chapter = n <= 20 ? 1 : n <= 30 ? 2 : 3;
      const int first = chapter == 1 ? 1 : chapter == 2 ? 21 : 31;
      const int page = (n - first) / 5 + 1;
      const std::string where = "chapter level " + std::to_string(n);
      GameObject* view = Get("Canvas/Chapter Panel/Chapter " + std::to_string(chapter));
      for (GameObject* c : panel->children()) {
        if (c->name().rfind("Chapter ", 0) == 0) c->SetActive(c == view);
      }
      for (GameObject* p : view->children()) {
        if (p->name().rfind("Page ", 0) == 0) p->SetActive(p->name() == "Page " + std::to_string(page));
      }
      GameObject* b = view->FindChild("Page " + std::to_string(page) + "/Level " + std::to_string(n));
      ASSERT_NE(b, nullptr) << where;
      LevelRef level;
      ASSERT_TRUE(levelmap::LevelOfChapter(n, level));
      expectLock(b->FindChild("Lock"), level, where);
      ResetHandOverState();
      PlayerPrefs::SetInt(keys::Level, 0);
      Get("Canvas/Chapter Panel/Play")->SetActive(false);
      b->GetComponent<Button>()->Click();
      if (Get("Canvas/Chapter Panel/Play")->activeSelf()) Click("Canvas/Chapter Panel/Play");
      expectOnlyOpen(where);
    }
    EXPECT_GT(opened, 0) << "the open levels still open";
  }
  ResetHandOverState();
}

// Every button of the new screens on screen and big enough to tap, every text readable, on
// a 4:3, a 16:9 and a wider screen; each set of the grid and each chapter in turn.
TEST_F(GridPlayTest, TheNewScreensFitEveryScreenShape) {
  ASSERT_TRUE(h.LoadScene("Menu")) << h.scenes().lastError();
  h.RunFor(0.2);
  Get("Canvas/MainMenu")->SetActive(false);
  struct View {
    const char* panel;
    std::string part;  // a child switched on alone among its siblings ("" for none)
  };
  std::vector<View> views = {{"Chapters", ""}, {"Chapter Panel", "Chapter 1"}, {"Chapter Panel", "Chapter 2"},
                             {"Chapter Panel", "Chapter 3"}};
  for (const char* set : {"Basic Parking Chap 1", "Basic Parking Chap 2", "Basic Parking Chap 3", "One Touch",
                          "Tarmora"}) {
    views.push_back({"Level Grid", set});
  }
  // At 720 high these widths give 4:3, 16:9 and 20:9.
  for (int width : {960, 1280, 1600}) {
    Screen::SetSize(width, 720);
    for (const View& v : views) {
      SCOPED_TRACE(std::to_string(width) + " " + v.panel + " " + v.part);
      GameObject* panel = Get(std::string("Canvas/") + v.panel);
      panel->SetActive(true);
      // Measured at full scale, whatever scale the panel was left with.
      panel->transform().SetLocalScale(glm::vec3(1));
      if (!v.part.empty()) {
        for (GameObject* c : panel->children()) {
          // rfind with position 0 and a result of 0 is a starts-with test. Children with other
          // names keep their state.
          if (c->name().rfind("Chapter ", 0) == 0 || c->name().rfind("Basic", 0) == 0 || c->name() == "One Touch" ||
              c->name() == "Tarmora") {
            c->SetActive(c->name() == v.part);
          }
        }
      }
      for (auto* b : panel->GetComponentsInChildren<Button>(false)) {
        UIPlacement p;
        ASSERT_TRUE(UILayout::Placement(*b->gameObject(), p));
        // Half a pixel of slack absorbs rounding at the edges.
        for (glm::vec2 c : p.corners()) {
          EXPECT_GE(c.x, -0.5f) << b->gameObject()->path();
          EXPECT_LE(c.x, width + 0.5f) << b->gameObject()->path();
          EXPECT_GE(c.y, -0.5f) << b->gameObject()->path();
          EXPECT_LE(c.y, 720.5f) << b->gameObject()->path();
        }
        // The shorter side decides, so a wide but thin button fails.
        EXPECT_GE(std::min(p.size.x, p.size.y), 48.f) << b->gameObject()->path();
      }
      for (auto* t : panel->GetComponentsInChildren<Text>(false)) {
        EXPECT_GE(t->fontSize, 18) << t->gameObject()->path();
      }
      // Hidden again so that the next view is checked on its own.
      panel->SetActive(false);
    }
  }
  // The size is set through a static call, so the last width tried must not carry over to later
  // tests.
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace bl::test
