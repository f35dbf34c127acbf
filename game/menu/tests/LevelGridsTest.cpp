// The second level grid (chapter chooser, paged grid, level tester) and the chapter panel
// with the driving licence, on small scenes built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/menu/GameLevelsChecker.h"
#include "game/menu/LevelSelection.h"
#include "game/menu/LevelSelectionNew.h"
#include "game/menu/TextEntry.h"
#include "game/menu/chapter_selection.h"
#include "game/menu/cubeClick.h"
#include "game/testing/GameHarness.h"
#include "services/RecordingAnalytics.h"

namespace bl::test {
namespace {

// Starts each test in an empty scene named "Menu", so the objects a test works on are those it
// builds in code. Tests that loop over cases load the empty scene again themselves, since SetUp
// runs once per test and not once per case.
class LevelGridsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Menu"));
  }
  GameHarness h;
};

// The chooser, with chapters 2 and 3 closed as the scene has them.
struct Chooser {
  chapter_selection* c;
  // A card is the button that opens its chapter; the matching closed object stands in its place
  // and is expected to be off exactly when the card is open.
  GameObject *card2, *card3, *closed2, *closed3;
};

// The screen stays inactive until the component has its four references, because the chooser's
// result is read straight after activation with no frame run in between. Keys in PlayerPrefs
// therefore have to be written before this call.
Chooser MakeChooser() {
  GameObject* screen = GameObject::Create("Chapters");
  screen->SetActive(false);
  Chooser out{};
  auto card = [&](const char* name) {
    GameObject* go = Child(screen, name);
    // Picture, interaction and button all start switched off, so a card that reads as open must
    // have had each of the three turned on by the chooser.
    go->AddComponent<Image>()->SetEnabled(false);
    auto* b = go->AddComponent<Button>();
    b->interactable = false;
    b->SetEnabled(false);
    return go;
  };
  out.card2 = card("Chapter 2");
  out.card3 = card("Chapter 3");
  out.closed2 = Child(screen, "Closed 2");
  out.closed3 = Child(screen, "Closed 3");
  out.c = screen->AddComponent<chapter_selection>();
  out.c->basicMode2 = out.card2;
  out.c->basicMode3 = out.card3;
  out.c->basicMode2VidBtn = out.closed2;
  out.c->basicMode3VidBtn = out.closed3;
  screen->SetActive(true);
  return out;
}

// Requires all three switches together: a card that is visible but cannot be pressed, or the
// reverse, counts as closed.
bool Open(GameObject* card) {
  auto* b = card->GetComponent<Button>();
  return b->enabled() && b->interactable && card->GetComponent<Image>()->enabled();
}

// A chapter opens once five levels of the one before are cleared (have stars). A save that
// kept the highest level number cleared as the count is counted again when it is read.
TEST_F(LevelGridsTest, ChaptersOpenAfterFivePassedLevelsOrTheirYesKeys) {
  // The rows show that each chapter looks only at the set before it: with 4 and 9 cleared, chapter
  // 2 stays closed while chapter 3 opens. The keys are compared exactly, so "yes" opens a chapter
  // and "Yes" does not.
  struct Case {
    int set1, set2;      // levels cleared, from the first
    int storedCount1;    // what an older save holds as set 1's count
    const char *dockyard, *construction;
    bool open2, open3;
  } cases[] = {
      {0, 0, 0, "", "", false, false},  {4, 9, 4, "", "", false, true},    {5, 0, 5, "", "", true, false},
      {4, 4, 4, "yes", "", true, false}, {0, 0, 0, "Yes", "yes", false, true},
      {1, 0, 10, "", "", false, false},  // only level 10 of set 1 cleared, stored as 10
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.set1 << " " << c.set2 << " " << c.dockyard << " " << c.construction);
    // A fresh scene and a fresh store for each row; otherwise stars and "yes" keys written by an
    // earlier row would still count in the next one.
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Menu"));
    h.engine().SetStore(std::make_unique<MemoryStore>());
    // Set 1 is filled from index 9 downwards and set 2 from index 0 upwards. With one level
    // cleared in set 1 the stars go to index 9, which is level 10, matching the row whose stored
    // count is 10.
    for (int i = 0; i < c.set1; ++i) PlayerPrefs::SetInt(keys::LevelStars(keys::BasicMode1Level, 9 - i), 2);
    for (int i = 0; i < c.set2; ++i) PlayerPrefs::SetInt(keys::LevelStars(keys::BasicMode2Level, i), 3);
    PlayerPrefs::SetInt(keys::BasicMode1CompletedLevel, c.storedCount1);
    PlayerPrefs::SetString(keys::dockyardUnlocked, c.dockyard);
    PlayerPrefs::SetString(keys::constructionUnlocked, c.construction);
    Chooser ch = MakeChooser();
    EXPECT_EQ(Open(ch.card2), c.open2);
    EXPECT_EQ(!ch.closed2->activeSelf(), c.open2);
    EXPECT_EQ(Open(ch.card3), c.open3);
    EXPECT_EQ(!ch.closed3->activeSelf(), c.open3);
    // Building the chooser also writes the corrected count back: the last row stores 10, has one
    // level with stars, and must read 1 afterwards.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::BasicMode1CompletedLevel), c.set1) << "the count is what was cleared";
  }
  MakeChooser().c->OpenModeSelection(4);
  EXPECT_EQ(chapter_selection::modeNum, 4);
}

// A grid of the five sets, ten levels each, as the menu scene wires it: lock i stands on
// level i + 2's button, passed label i on level i + 1's, star holder i has children
// "0".."6", three pages per set.
class GridTest : public LevelGridsTest {
 protected:
  // Leaves the root inactive, unlike the chapter panel's Build, so a test can still add wiring
  // such as first-level locks or page buttons before it activates the grid.
  void Build() {
    root = GameObject::Create("Grid");
    root->SetActive(false);
    g = root->AddComponent<LevelSelectionNew>();
    g->Level_Btn_Normal_Sprite = Sprite("btn_blue");
    g->Level_Btn_Selected_Sprite = Sprite("btn_yellow");
    g->PlayBtn = Child(root, "Play");
    // These tables run in parallel: index s means the same set in each of them and in kSetNames,
    // in the order chapter 1, chapter 2, chapter 3, One Touch, Tarmora. Reordering one alone would
    // wire a set to another set's labels.
    std::vector<Ref<GameObject>>* buttons[] = {&g->basicMode1, &g->basicMode2, &g->basicMode3, &g->ontTouchMode, &g->tarmoraMode};
    std::vector<Ref<GameObject>>* locks[] = {&g->basicMode1Locks, &g->basicMode2Locks, &g->basicMode3Locks, &g->oneTouchModeLocks,
                   &g->tarmoraModeLocks};
    std::vector<Ref<GameObject>>* stars[] = {&g->starsChap1, &g->starsChap2, &g->starsChap3, &g->starsOneTouch, &g->starsTarmora};
    std::vector<Ref<GameObject>>* passed[] = {&g->passedTextChap1, &g->passedTextChap2, &g->passedTextChap3, &g->passedTextOneTouch,
                    &g->passedTextTarmora};
    std::vector<Ref<GameObject>>* pages[] = {&g->mode1LevelObjs, &g->mode2LevelObjs, &g->mode3LevelObjs, &g->oneTouchModeLevelObjs,
                   &g->drivingModeLevelObjs};
    Ref<Text>* totals[] = {&g->parkingLotStars, &g->dockYardStars, &g->constructionSiteStars, &g->oneFingerStars,
                    &g->tarmoraStars};
    for (int s = 0; s < 5; ++s) {
      // Sets start off, so an active set after opening is one the grid itself switched on.
      GameObject* set = Child(root, LevelSelectionNew::kSetNames[s], false);
      g->modes.push_back(set);
      // Pages start on in every set, which is how a test can tell a set whose pages were never
      // touched: it still reads "XXX".
      for (int p = 0; p < 3; ++p) pages[s]->push_back(Child(set, "Page" + std::to_string(p)));
      for (int i = 0; i < 10; ++i) {
        GameObject* b = Child(set, "Level" + std::to_string(i + 1));
        b->AddComponent<Image>()->sprite = Sprite("btn_blue");
        buttons[s]->push_back(b);
        // Locks start on and passed labels start off, the opposite of what an open, cleared level
        // shows, so the grid has to change both for such a level.
        locks[s]->push_back(Child(b, "Lock"));
        passed[s]->push_back(Child(b, "Passed", false));
        GameObject* holder = Child(b, "Stars");
        // Children 0 to 2 are the base and start on; 3 to 6 start off. The picture for a star
        // count is child 3 + count, so two stars turn on child 5.
        for (int k = 0; k < 7; ++k) Child(holder, std::to_string(k), k < 3);
        stars[s]->push_back(holder);
      }
      *totals[s] = Child(set, "Total")->AddComponent<Text>();
    }
  }
  // Which star pictures of a holder are on, as "4" or "46"; the base (0-2) left out.
  static std::string Pictures(const Ref<GameObject>& holder) {
    // Lists every picture that is on rather than the first, so that two pictures lit at once show
    // up as "46" instead of hiding one another.
    std::string out;
    for (int k = 3; k < 7; ++k) {
      if (holder->children()[k]->activeSelf()) out += std::to_string(k);
    }
    return out;
  }
  // One character per object in list order, X for active. A whole row can then be compared at
  // once, and a failure shows which position differs.
  static std::string Marks(const std::vector<Ref<GameObject>>& v) {
    std::string s;
    for (auto& o : v) s += o->activeSelf() ? 'X' : '.';
    return s;
  }
  GameObject* root = nullptr;
  LevelSelectionNew* g = nullptr;
};

// A level is locked while its own mode has not opened it, and passed once it has stars:
// clearing Advanced 20 alone passes that level of set 3 and no other.
TEST_F(GridTest, LocksFollowEachModeAndPassedLabelsWhatWasCleared) {
  PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, 3);    // Career 1-4 open
  PlayerPrefs::SetInt(keys::OneTouchLevelsUnlocked, 10);  // One Touch 1-11 open
  // Deliberately disagrees with the stars below, which clear only two levels of set 1; if the
  // labels followed this count, nine of them would be on.
  PlayerPrefs::SetInt(keys::BasicMode1CompletedLevel, 9);  // an old save's count: read nowhere here
  PlayerPrefs::SetInt("OneTouchModeLevel2Stars", 3);
  PlayerPrefs::SetInt("OneTouchModeLevel0Stars", 1);
  PlayerPrefs::SetInt("BasicMode1Level1Stars", 4);  // not a star count: shows nothing
  PlayerPrefs::SetInt("BasicMode1Level0Stars", 2);
  PlayerPrefs::SetInt("BasicMode1Level2Stars", 1);
  PlayerPrefs::SetInt("BasicMode3Level9Stars", 2);  // Advanced 20, cleared out of turn
  chapter_selection::modeNum = 1;
  Build();
  // One extra lock per set for its first level, which the ten ordinary locks do not cover, since
  // lock 0 already speaks for level 2.
  for (int s = 0; s < 5; ++s) g->firstLevelLocks.push_back(Child(g->modes[s].get(), "First Lock"));
  root->SetActive(true);
  EXPECT_TRUE(g->modes[0]->activeSelf());
  EXPECT_EQ(g->currentModeName(), "Basic Parking Chap 1");
  EXPECT_FALSE(g->PlayBtn->activeSelf());
  // With Career 1-4 open, locks 0 to 2 stand for levels 2 to 4 and are off, and locks 3 to 8 stand
  // for levels 5 to 10 and are on. Lock 9 would be level 11, which the set does not have, so it is
  // off too.
  EXPECT_EQ(Marks(g->basicMode1Locks), "...XXXXXX.");
  EXPECT_EQ(Marks(g->passedTextChap1), "X.X.......");
  EXPECT_EQ(Marks(g->oneTouchModeLocks), "..........") << "every set is drawn, not only the one on show";
  // Tarmora continues One Touch from level 11. With 1-11 open only its first level is playable, so
  // the locks for its levels 2 to 10 all stay on.
  EXPECT_EQ(Marks(g->tarmoraModeLocks), "XXXXXXXXX.");
  EXPECT_EQ(Marks(g->basicMode2Locks), "XXXXXXXXX.");
  EXPECT_EQ(Marks(g->passedTextChap3), ".........X");
  EXPECT_EQ(Marks(g->firstLevelLocks), "..X..") << "Advanced 11 is closed; One Touch 11 is open";
  EXPECT_EQ(Pictures(g->starsOneTouch[2]), "6");
  EXPECT_EQ(Pictures(g->starsOneTouch[0]), "4");
  EXPECT_EQ(Pictures(g->starsChap1[1]), "");
  EXPECT_EQ(Pictures(g->starsChap1[0]), "5");
  EXPECT_EQ(g->oneFingerStars->text(), "4");
  // 2 + 4 + 1: the stored 4 is added although it shows neither a picture nor a passed label.
  EXPECT_EQ(g->parkingLotStars->text(), "7") << "the total adds the keys as stored";
  EXPECT_EQ(g->dockYardStars->text(), "0");
  // A better replay turns on its picture; the old one is never switched off.
  PlayerPrefs::SetInt("OneTouchModeLevel0Stars", 3);
  // The grid is drawn when it becomes active, so the changed key shows only after it has been
  // switched off and on again.
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(Pictures(g->starsOneTouch[0]), "46");
}

TEST_F(GridTest, PagesStopAtTheEndsAndTheGridReopensOnItsFirstPage) {
  chapter_selection::modeNum = 2;
  Build();
  g->previousPageBtn = Child(root, "Previous")->AddComponent<Button>();
  g->nextPageBtn = Child(root, "Next")->AddComponent<Button>();
  root->SetActive(true);
  EXPECT_EQ(Marks(g->mode2LevelObjs), "X..");
  // Already on the first page: the call must leave the page number at 0 and not wrap round or go
  // negative.
  g->Left();
  EXPECT_EQ(g->chunkNum(), 0);
  EXPECT_FALSE(g->previousPageBtn->interactable) << "nothing before the first page";
  EXPECT_TRUE(g->nextPageBtn->interactable);
  g->Right();
  EXPECT_TRUE(g->previousPageBtn->interactable);
  EXPECT_TRUE(g->nextPageBtn->interactable);
  // The first of these reaches page 2, the last one, and the second has nowhere to go, so the page
  // number must stay at 2.
  for (int i = 0; i < 2; ++i) g->Right();
  EXPECT_EQ(g->chunkNum(), 2);
  EXPECT_EQ(Marks(g->mode2LevelObjs), "..X");
  EXPECT_FALSE(g->nextPageBtn->interactable) << "nothing after the last page";
  EXPECT_EQ(Marks(g->mode1LevelObjs), "XXX") << "other sets' pages are left alone";
  root->SetActive(false);
  EXPECT_FALSE(g->modes[1]->activeSelf());
  // The set to show is read again at each opening, and the page number left at 2 by the previous
  // set must not carry over to this one.
  chapter_selection::modeNum = 4;
  root->SetActive(true);
  EXPECT_EQ(g->chunkNum(), 0);
  EXPECT_EQ(Marks(g->oneTouchModeLevelObjs), "X..");
}

TEST_F(GridTest, ChoosingALevelRecordsItRaisesOneFlagAndHighlightsItsButton) {
  PlayerPrefs::SetInt(keys::DrivingLevelsUnlocked, 9);
  PlayerPrefs::SetInt(keys::AdvancedLevelsUnlocked, 9);  // Advanced 1-10 open
  chapter_selection::modeNum = 2;
  Build();
  root->SetActive(true);
  // Tried first, while no level has been chosen: a refused level must leave both the play button
  // and its set's flag off.
  g->LoadBasicMode3Levels(1);  // Advanced 11: locked, not chosen
  EXPECT_FALSE(g->PlayBtn->activeSelf());
  EXPECT_FALSE(LevelSelectionNewStatics::basicMode3Status);
  // Two choices in a row: both recorded level numbers stay in the store, but only the flag of the
  // later choice may remain raised, as it is what tells which set to play.
  g->LoadBasicMode1Levels(7);
  g->LoadBasicMode2Levels(4);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BasicMode2Level), 4);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::BasicMode1Level), 7);
  EXPECT_TRUE(g->PlayBtn->activeSelf());
  using S = LevelSelectionNewStatics;
  EXPECT_EQ(std::vector<bool>({S::basicMode1Status, S::basicMode2Status, S::basicMode3Status,
                               S::oneTouchModeStatus, S::drivingModeStatus}),
            std::vector<bool>({false, true, false, false, false}));
  // Takes an index from 0, whereas the Load calls take a level number from 1: level 4 chosen above
  // is button 3 here.
  g->SetSelectedSprites(3);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(g->basicMode2[i]->GetComponent<Image>()->sprite.name, i == 3 ? "btn_yellow" : "btn_blue") << i;
  }
  g->Set_Btns_Normal_Sprites();
  EXPECT_EQ(g->basicMode2[3]->GetComponent<Image>()->sprite.name, "btn_blue");
  g->LevelToLoad(12);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), 12);
}

TEST_F(LevelGridsTest, TesterClampsToTheLastLevelAndRefusesWhatIsNotANumber) {
  // Accepted text is digits only: a sign, a leading space or a trailing letter refuses the whole
  // entry. Numbers above 19 are brought down to 19, including one too large for a 32-bit int,
  // which must not overflow or be refused.
  struct Case {
    const char* typed;
    int levelNum;  // -1: refused, the previous value stays
  } cases[] = {{"3", 3}, {"0", 0}, {"19", 19}, {"25", 19}, {"99999999999", 19},
               {"", -1}, {"abc", -1}, {"4x", -1}, {"-2", -1}, {" 5", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // No accepted row yields 7, so finding 7 afterwards proves that the entry was refused and the
    // earlier value left alone.
    GameLevelsChecker::levelNum = 7;
    GameObject* go = GameObject::Create("Tester");
    auto* tester = go->AddComponent<GameLevelsChecker>();
    auto* field = go->AddComponent<Text>();
    field->SetText(c.typed);
    tester->SetLevelNum(field);
    EXPECT_EQ(GameLevelsChecker::levelNum, c.levelNum < 0 ? 7 : c.levelNum);
  }
}

// The car-escape scene's tester plays the catalogue's puzzle: the lot it shows is the level
// the level flow records, and showing it launches it.
TEST_F(LevelGridsTest, TesterShowsTheLevelAndPlacesTheCarUnlessItIsTheEscapeLot) {
  RecordingAnalytics analytics;
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Levels"));
    // The mode and level handed over are statics and outlive the scene, so the second pass would
    // otherwise start with values from the first.
    ResetStatics();
    analytics.Clear();
    GameLevelsChecker::levelNum = 2;
    PlayerPrefs::SetInt(keys::CarEscapeLevelsUnlocked, 2);  // lots 1 and 2 won: lot 3 is open
    GameObject* root = GameObject::Create("Tester");
    // Inactive until levels, poses and mode are wired, as the tester shows its level on
    // activation.
    root->SetActive(false);
    auto* tester = root->AddComponent<GameLevelsChecker>();
    GameObject* car = Child(nullptr, "Car");
    tester->vechicle = &car->transform();
    tester->isParkingEscape = escape;
    if (escape) tester->modeName = "CarEscape";
    for (int i = 0; i < 3; ++i) {
      tester->levels.push_back(Child(nullptr, "Level" + std::to_string(i), false));
      GameObject* pose = Child(nullptr, "Pose" + std::to_string(i));
      // The poses stand at x = 0, 10 and 20, so the car's x alone tells which was used: level
      // index 2 puts it at 20, and an untouched car stays at 0.
      pose->transform().SetPosition({10.f * i, 0, 5});
      tester->poses.push_back(&pose->transform());
    }
    root->SetActive(true);
    EXPECT_EQ(std::vector<bool>({tester->levels[0]->activeSelf(), tester->levels[1]->activeSelf(),
                                 tester->levels[2]->activeSelf()}),
              std::vector<bool>({false, false, true}));
    EXPECT_EQ(car->transform().position().x, escape ? 0.f : 20.f);
    EXPECT_EQ(MenuManagerStatics::modeLoaded, escape ? std::optional<std::string>("CarEscape") : std::nullopt);
    EXPECT_EQ(MenuManagerStatics::currentLevelNum, escape ? 2 : 0);
    // The event counts lots from one while levelNum counts from zero, so index 2 is reported as 3.
    // Outside the escape lot no event is expected.
    EXPECT_EQ(analytics.events(), escape ? std::vector<std::string>{"Car Escape Level Launched Num:  3"}
                                         : std::vector<std::string>{});
    if (escape) {
      // A lot not yet open is not chosen by typing its number.
      auto* field = Child(root, "Typed")->AddComponent<Text>();
      // The typed number is an index here too: 7 lies beyond the open lots 0 to 2, so both the
      // tester's number and the level handed over must stay at 2.
      field->SetText("7");
      tester->SetLevelNum(field);
      EXPECT_EQ(GameLevelsChecker::levelNum, 2);
      EXPECT_EQ(MenuManagerStatics::currentLevelNum, 2);
      field->SetText("1");
      tester->SetLevelNum(field);
      EXPECT_EQ(GameLevelsChecker::levelNum, 1) << "a won lot may be played again";
    }
  }
  // A typed number past the scene's levels shows nothing rather than reading past them.
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Levels"));
  GameLevelsChecker::levelNum = 19;
  GameObject* root = GameObject::Create("Tester");
  root->SetActive(false);
  GameObject* only = Child(nullptr, "Level0", false);
  root->AddComponent<GameLevelsChecker>()->levels.push_back(only);
  root->SetActive(true);
  EXPECT_FALSE(only->activeSelf());
}

TEST_F(LevelGridsTest, TextEntryTypesErasesAndKeepsItsLength) {
  GameObject* go = GameObject::Create("Field");
  auto* entry = go->AddComponent<TextEntry>();
  entry->label = go->AddComponent<Text>();
  // Two characters are the limit, so the third Type below is dropped and the text stays "19". The
  // third Erase meets an empty label and must leave it empty.
  entry->maxLength = 2;
  entry->Type("1");
  entry->Type("9");
  entry->Type("5");
  EXPECT_EQ(entry->label->text(), "19");
  entry->Erase();
  entry->Erase();
  entry->Erase();
  EXPECT_EQ(entry->label->text(), "");
}

// The chapter panel: 20 + 10 + 10 ticks and buttons, four pages of chapter 1, two of the
// others, the licence card with its camera.
class ChapterPanelTest : public LevelGridsTest {
 protected:
  // Activates the panel as its last step, so stored progress must be written before calling it;
  // later changes need the root switched off and on again.
  void Build() {
    root = GameObject::Create("ChapterPanel");
    root->SetActive(false);
    p = root->AddComponent<LevelSelection>();
    p->PlayBtn = Child(root, "Play");
    p->leftBtn = Child(root, "TestLeft");
    p->rightBtn = Child(root, "TestRight");
    p->FirstLevels = Child(root, "FirstLevels");
    p->RemainingLevel = Child(root, "RemainingLevel", false);
    p->Chapter_1 = Child(root, "Chapter1", false);
    p->Chapter_2 = Child(root, "Chapter2", false);
    p->Chapter_3 = Child(root, "Chapter3", false);
    auto buttons = [&](GameObject* ch, int n, std::vector<Ref<GameObject>>& ticks, std::vector<Ref<Button>>& b,
                       std::vector<Ref<GameObject>>& locks) {
      // Ticks start off and locks on, so each tick seen and each lock gone is the panel's own
      // doing.
      for (int i = 0; i < n; ++i) {
        GameObject* go = Child(ch, "Level" + std::to_string(i));
        go->AddComponent<Image>();
        b.push_back(go->AddComponent<Button>());
        ticks.push_back(Child(go, "Tick", false));
        locks.push_back(Child(go, "Lock"));
      }
    };
    buttons(p->Chapter_1.get(), 20, p->chapter_1_Levels_tick, p->Chapter_1_Level_Btns, p->chapter_1_Levels_lock);
    buttons(p->Chapter_2.get(), 10, p->chapter_2_Levels_tick, p->Chapter_2_Level_Btns, p->chapter_2_Levels_lock);
    buttons(p->Chapter_3.get(), 10, p->chapter_3_Levels_tick, p->Chapter_3_Level_Btns, p->chapter_3_Levels_lock);
    for (int i = 0; i < 4; ++i) p->chapter1_Chunks.push_back(Child(p->Chapter_1.get(), "Page" + std::to_string(i), i == 0));
    p->Chapter1_left_btn = Child(root, "C1Left")->AddComponent<Button>();
    p->Chapter1_right_btn = Child(root, "C1Right")->AddComponent<Button>();
    // One list of 20 pictures serves all three chapters. The numbered names let a test see which
    // entry a button was given.
    for (int i = 0; i < 20; ++i) {
      p->Level_Btn_Selected_Sprites.push_back(Sprite("sel" + std::to_string(i)));
      p->Level_Btn_Normal_Sprites.push_back(Sprite("norm" + std::to_string(i)));
    }
    p->licenseText = Child(root, "TooFew", false);
    p->licenseNotEnoughText = Child(root, "TooLow", false);
    p->BG = Child(root, "BG", false);
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    p->Canvas = canvas;
    p->LicenseCamera = Child(nullptr, "LicenceCamera", false);
    p->LicenseCamera1 = p->LicenseCamera->AddComponent<Camera>();
    GameObject* card = Child(nullptr, "Card", false);
    p->licenses = {card};
    // The tap handler gets the same card, camera, canvas and backdrop as the panel, so what
    // GetLicense switches on is exactly what a tap has to switch off.
    click = card->AddComponent<cubeClick>();
    click->licenses = p->licenses;
    click->LicenseCamera = p->LicenseCamera;
    click->Canvas = canvas;
    click->BG = p->BG;
    root->SetActive(true);
  }
  static std::string Ticks(const std::vector<Ref<GameObject>>& v) {
    std::string s;
    for (auto& o : v) s += o->activeSelf() ? 'v' : '.';
    return s;
  }
  GameObject* root = nullptr;
  GameObject* canvas = nullptr;
  LevelSelection* p = nullptr;
  cubeClick* click = nullptr;
};

TEST_F(ChapterPanelTest, TicksOnlyForClearAndTheStoredChapterOpens) {
  // The 40 panel levels run over three modes: 1-10 are Career 1-10, 11-30 are Advanced 1-20, and
  // 31-40 are One Touch 1-10. A value of 12 therefore opens panel levels 11 to 23.
  PlayerPrefs::SetInt(keys::AdvancedLevelsUnlocked, 12);  // Advanced 1-13 open
  PlayerPrefs::SetString("Level21", "Clear");
  PlayerPrefs::SetString("Level2", "Clear");
  PlayerPrefs::SetString("Level40", "Clear");
  // This and the next key differ from "Clear" by case and by a trailing space; neither may produce
  // a tick.
  PlayerPrefs::SetString("Level3", "clear");
  PlayerPrefs::SetString("Level4", "Clear ");
  Build();
  EXPECT_EQ(Ticks(p->chapter_1_Levels_tick), ".v..................");
  EXPECT_EQ(Ticks(p->chapter_2_Levels_tick), "v.........");
  EXPECT_EQ(Ticks(p->chapter_3_Levels_tick), ".........v");
  EXPECT_TRUE(p->Chapter_3->activeSelf()) << "no \"Chapter\": chapter 3";
  EXPECT_FALSE(p->leftBtn->activeSelf());
  // The value 7 stands for a chapter number that does not exist; like a missing key, it falls
  // through to chapter 3.
  for (int chapter : {1, 2, 7}) {
    PlayerPrefs::SetInt(keys::Chapter, chapter);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(std::vector<bool>({p->Chapter_1->activeSelf(), p->Chapter_2->activeSelf(), p->Chapter_3->activeSelf()}),
              std::vector<bool>({chapter == 1, chapter == 2, chapter != 1 && chapter != 2}));
  }
  // Each level is locked while its own mode has not opened it, whatever its tick says.
  EXPECT_EQ(Ticks(p->chapter_1_Levels_lock), ".vvvvvvvvv..........");
  // Chapter 2 begins at Advanced 11, so with 1-13 open its first three locks are off and the other
  // seven on.
  EXPECT_EQ(Ticks(p->chapter_2_Levels_lock), "...vvvvvvv");
  EXPECT_EQ(Ticks(p->chapter_3_Levels_lock), ".vvvvvvvvv") << "One Touch 10 is ticked but not open";
  // The refusal is checked before the accepted choice, while the Level key is still unset and the
  // play button off, so either one changing would show.
  p->LevelToLoad(24);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), 0) << "Advanced 14 is locked";
  EXPECT_FALSE(p->PlayBtn->activeSelf());
  p->LevelToLoad(23);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Level), 23);
  EXPECT_TRUE(p->PlayBtn->activeSelf());
}

TEST_F(ChapterPanelTest, ChapterOnePagesAndButtonPictures) {
  Build();
  // Four steps over four pages: three reach the last page, and the fourth must stay there.
  for (int i = 0; i < 4; ++i) p->Chapter_1_Right();
  EXPECT_EQ(p->currentChunkChap1(), 3);
  EXPECT_TRUE(p->chapter1_Chunks[3]->activeSelf());
  EXPECT_FALSE(p->chapter1_Chunks[0]->activeSelf());
  EXPECT_FALSE(p->Chapter1_right_btn->interactable);
  EXPECT_TRUE(p->Chapter1_left_btn->interactable);
  p->Chapter_1_Left();
  EXPECT_TRUE(p->Chapter1_right_btn->interactable && p->Chapter1_left_btn->interactable);
  p->Set_Sprite(2);
  EXPECT_EQ(p->Chapter_1_Level_Btns[2]->gameObject()->GetComponent<Image>()->sprite.name, "sel2");
  EXPECT_EQ(p->Chapter_1_Level_Btns[5]->gameObject()->GetComponent<Image>()->sprite.name, "norm5");
  p->Set_Btns_Normal_Sprites();
  // Chapter 3's tenth button goes back to picture 0, so the picture does not follow the button's
  // index here as it does in chapter 1.
  EXPECT_EQ(p->Chapter_3_Level_Btns[9]->gameObject()->GetComponent<Image>()->sprite.name, "norm0");
  // A separate pair of arrows from the chapter 1 pages: it swaps the first levels for the
  // remaining ones, and only the arrow leading back stays visible.
  p->Right();
  EXPECT_TRUE(p->RemainingLevel->activeSelf() && p->leftBtn->activeSelf());
  EXPECT_FALSE(p->FirstLevels->activeSelf() || p->rightBtn->activeSelf());
}

TEST_F(ChapterPanelTest, LicenceNeedsExactlyTwentyLevelsAndFourThousandPoints) {
  // The level count has to match exactly, so 21 gets the same answer as 19, even with points to
  // spare. The score is a minimum: 3999 fails and 4000 passes.
  struct Case {
    int completed, score;
    const char* shown;  // "card", "TooFew", "TooLow"
  } cases[] = {{19, 5000, "TooFew"}, {21, 5000, "TooFew"}, {20, 3999, "TooLow"}, {20, 4000, "card"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.completed << " " << c.score);
    // Drops the previous row's panel, card and canvas, so Build starts clean and its pointers
    // refer to the current row.
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Menu"));
    PlayerPrefs::SetInt(keys::LevelCompleted, c.completed);
    PlayerPrefs::SetInt(keys::LicenseScore, c.score);
    Build();
    p->GetLicense();
    const std::string shown = std::string(c.shown);
    EXPECT_EQ(p->licenseText->activeSelf(), shown == "TooFew");
    EXPECT_EQ(p->licenseNotEnoughText->activeSelf(), shown == "TooLow");
    EXPECT_EQ(p->licenses[0]->activeSelf(), shown == "card");
    EXPECT_EQ(p->BG->activeSelf(), shown == "card");
    auto* ui = canvas->GetComponent<Canvas>();
    // GetLicense draws the canvas through the licence camera; the tap must bring back overlay
    // rendering and switch off card, camera and backdrop together.
    if (shown == "card") {
      EXPECT_EQ(ui->renderMode, CanvasRenderMode::ScreenSpaceCamera);
      EXPECT_EQ(ui->worldCamera.get(), p->LicenseCamera1.get());
      EXPECT_TRUE(p->LicenseCamera->activeSelf());
      click->OnTapped({});
      EXPECT_FALSE(p->licenses[0]->activeSelf() || p->LicenseCamera->activeSelf() || p->BG->activeSelf());
      EXPECT_EQ(ui->renderMode, CanvasRenderMode::ScreenSpaceOverlay);
    } else {
      // The two runs bracket the three-second notice: still up after 2.9 s, gone by 3.1 s.
      h.RunFor(2.9);
      EXPECT_TRUE(p->licenseText->activeSelf() || p->licenseNotEnoughText->activeSelf()) << "still up at 2.9 s";
      h.RunFor(0.2);
      EXPECT_FALSE(p->licenseText->activeSelf() || p->licenseNotEnoughText->activeSelf()) << "gone after 3 s";
    }
  }
  // A tap with no card up does nothing.
  p->LicenseCamera->SetActive(true);
  // Relies on the last row being the "card" one: its card was already put away, so the handler
  // returns before it reaches the camera switched on just above.
  click->OnTapped({});
  EXPECT_TRUE(p->LicenseCamera->activeSelf());
}

}  // namespace
}  // namespace bl::test
