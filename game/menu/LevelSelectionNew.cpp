/*
 * Runs the level screen for five sets of ten levels, each set known by the same index 0 to 4 in
 * View, kSetNames, StatusFlag and kLevelSetPrefixes. Opening it shows the screen picked by
 * ChapterSelectionStatics::modeNum, then the page, locks, passed labels and stars from stored
 * progress. Choosing an open level stores its number under the set's key and raises that set's
 * flag alone, which is what LevelLauncher::PlaySetLevel reads. Closing hides the screens and goes
 * back to the first page, which the next opening relies on.
 */
#include "game/menu/LevelSelectionNew.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/common/InRange.h"
#include "game/common/LevelRecord.h"
#include "game/common/ProgressKeys.h"

namespace bl {
namespace {

constexpr int kStarLevels = 10;
constexpr int kPages = 3;

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// In the order in which PlaySetLevel reads the flags. `s` is not checked and must be 0 to 4.
bool* StatusFlag(int s) {
  bool* flags[] = {&LevelSelectionNewStatics::basicMode1Status,
                   &LevelSelectionNewStatics::basicMode2Status,
                   &LevelSelectionNewStatics::basicMode3Status,
                   &LevelSelectionNewStatics::oneTouchModeStatus,
                   &LevelSelectionNewStatics::drivingModeStatus};
  return flags[s];
}

}  // namespace

// Matched against the names of the objects in `modes`: renaming one there without changing it here
// leaves its pages unswitched.
const char* const LevelSelectionNew::kSetNames[5] = {
    "Basic Parking Chap 1", "Basic Parking Chap 2", "Basic Parking Chap 3", "One Touch",
    "Tarmora"};

void LevelSelectionNew::Reflect(Reflector& r) {
  r.field("modes", modes)
      .field("basicMode1", basicMode1)
      .field("basicMode2", basicMode2)
      .field("basicMode3", basicMode3)
      .field("ontTouchMode", ontTouchMode)
      .field("tarmoraMode", tarmoraMode)
      .field("basicMode1Locks", basicMode1Locks)
      .field("basicMode2Locks", basicMode2Locks)
      .field("basicMode3Locks", basicMode3Locks)
      .field("oneTouchModeLocks", oneTouchModeLocks)
      .field("tarmoraModeLocks", tarmoraModeLocks)
      .field("firstLevelLocks", firstLevelLocks)
      .field("Level_Btn_Normal_Sprite", Level_Btn_Normal_Sprite)
      .field("Level_Btn_Selected_Sprite", Level_Btn_Selected_Sprite)
      .field("PlayBtn", PlayBtn)
      .field("starsChap1", starsChap1)
      .field("starsChap2", starsChap2)
      .field("starsChap3", starsChap3)
      .field("starsOneTouch", starsOneTouch)
      .field("starsTarmora", starsTarmora)
      .field("passedTextChap1", passedTextChap1)
      .field("passedTextChap2", passedTextChap2)
      .field("passedTextChap3", passedTextChap3)
      .field("passedTextOneTouch", passedTextOneTouch)
      .field("passedTextTarmora", passedTextTarmora)
      .field("mode1LevelObjs", mode1LevelObjs)
      .field("mode2LevelObjs", mode2LevelObjs)
      .field("mode3LevelObjs", mode3LevelObjs)
      .field("oneTouchModeLevelObjs", oneTouchModeLevelObjs)
      .field("drivingModeLevelObjs", drivingModeLevelObjs)
      .field("parkingLotStars", parkingLotStars)
      .field("dockYardStars", dockYardStars)
      .field("constructionSiteStars", constructionSiteStars)
      .field("oneFingerStars", oneFingerStars)
      .field("tarmoraStars", tarmoraStars)
      .field("previousPageBtn", previousPageBtn)
      .field("nextPageBtn", nextPageBtn);
  r.op("LoadBasicMode1Levels", this, &LevelSelectionNew::LoadBasicMode1Levels)
      .op("LoadBasicMode2Levels", this, &LevelSelectionNew::LoadBasicMode2Levels)
      .op("LoadBasicMode3Levels", this, &LevelSelectionNew::LoadBasicMode3Levels)
      .op("OneTouchModeLevels", this, &LevelSelectionNew::OneTouchModeLevels)
      .op("DrivingModeLevels", this, &LevelSelectionNew::DrivingModeLevels)
      .op("LevelToLoad", this, &LevelSelectionNew::LevelToLoad)
      .op("SetSelectedSprites", this, &LevelSelectionNew::SetSelectedSprites)
      .op("Set_Btns_Normal_Sprites", this, &LevelSelectionNew::Set_Btns_Normal_Sprites)
      .op("Left", this, &LevelSelectionNew::Left)
      .op("Right", this, &LevelSelectionNew::Right)
      .op("SetStars", this, &LevelSelectionNew::SetStars)
      .op("SetModeStars", this, &LevelSelectionNew::SetModeStars);
}

// Gathers the lists of one set so that the loops can treat all five alike. Several pointers have
// the same type, so two in the wrong order would still compile. The default case is set 4; callers
// keep `s` within 0 to 4.
LevelSelectionNew::SetView LevelSelectionNew::View(int s) {
  switch (s) {
    case 0: return {&basicMode1, &basicMode1Locks, &starsChap1, &passedTextChap1, &mode1LevelObjs, &parkingLotStars};
    case 1: return {&basicMode2, &basicMode2Locks, &starsChap2, &passedTextChap2, &mode2LevelObjs, &dockYardStars};
    case 2: return {&basicMode3, &basicMode3Locks, &starsChap3, &passedTextChap3, &mode3LevelObjs, &constructionSiteStars};
    case 3: return {&ontTouchMode, &oneTouchModeLocks, &starsOneTouch, &passedTextOneTouch, &oneTouchModeLevelObjs, &oneFingerStars};
    default: return {&tarmoraMode, &tarmoraModeLocks, &starsTarmora, &passedTextTarmora, &drivingModeLevelObjs, &tarmoraStars};
  }
}

void LevelSelectionNew::OnEnable() {
  // modeNum counts from 1. One outside the list shows no screen and leaves currentModeName_ as it
  // was.
  const int s = ChapterSelectionStatics::modeNum - 1;
  if (InRange(modes, s) && modes[s]) {
    modes[s]->SetActive(true);
    currentModeName_ = modes[s]->name();
  }
  SetActive(PlayBtn, false);
  // Needs the name taken above to find its set.
  EnableLevelChunk();
  for (int set = 0; set < 5; ++set) {
    SetView v = View(set);
    // A lock past the set's last level stands on no level.
    for (int i = kStarLevels - 1; i < static_cast<int>(v.locks->size()); ++i) SetActive((*v.locks)[i], false);
    for (int number = 1; number <= kStarLevels; ++number) {
      LevelRef level;
      if (!levelmap::LevelOfSet(set + 1, number, level)) continue;
      // The first level's lock is kept in firstLevelLocks by set, so the set's own list begins at
      // level 2: level 2 uses index 0 and level 10 index 8.
      Ref<GameObject>* lock = number == 1 ? (InRange(firstLevelLocks, set) ? &firstLevelLocks[set] : nullptr)
                                          : (InRange(*v.locks, number - 2) ? &(*v.locks)[number - 2] : nullptr);
      if (lock) SetActive(*lock, !LevelIsOpen(level.mode, level.index));
      // Passed labels are only ever switched on.
      if (InRange(*v.passed, number - 1) && LevelIsCleared(level.mode, level.index)) {
        SetActive((*v.passed)[number - 1], true);
      }
    }
  }
  SetStars();
  SetModeStars();
}

void LevelSelectionNew::OnDisable() {
  // OnEnable switches one screen on and hides none, so a screen left on here would still be on
  // with the next one.
  for (auto& m : modes) SetActive(m, false);
  chunkNum_ = 0;
}

// Finds the set by name and shows one of its first three pages; a name that matches no set changes
// nothing.
void LevelSelectionNew::EnableLevelChunk() {
  for (int s = 0; s < 5; ++s) {
    if (currentModeName_ != kSetNames[s]) continue;
    std::vector<Ref<GameObject>>& pages = *View(s).pages;
    for (int j = 0; j < kPages && j < static_cast<int>(pages.size()); ++j) {
      SetActive(pages[j], j == chunkNum_);
    }
    // A page button that would change nothing looks it.
    const int last = std::min(kPages, static_cast<int>(pages.size())) - 1;
    if (previousPageBtn) previousPageBtn->interactable = chunkNum_ > 0;
    // With 2 pages `last` is 1, so this goes dead on the second page; with an empty list it is -1
    // and both buttons are dead.
    if (nextPageBtn) nextPageBtn->interactable = chunkNum_ < last;
    return;
  }
}

void LevelSelectionNew::Left() {
  chunkNum_ = std::max(chunkNum_ - 1, 0);
  EnableLevelChunk();
}

void LevelSelectionNew::Right() {
  chunkNum_ = std::min(chunkNum_ + 1, kPages - 1);
  EnableLevelChunk();
}

void LevelSelectionNew::SetStars() {
  for (int s = 0; s < 5; ++s) {
    std::vector<Ref<GameObject>>& holders = *View(s).stars;
    for (int i = 0; i < kStarLevels; ++i) {
      // Stars are stored by zero-based index, whereas LevelOfSet and Choose count levels from 1:
      // level 4 has its stars under 3.
      const int stars = PlayerPrefs::GetInt(keys::LevelStars(keys::kLevelSetPrefixes[s], i));
      // Children 4, 5 and 6 of a holder are the pictures for one, two and three stars: 2 stars
      // switch on child 5. Other values show nothing new.
      if (stars < 1 || stars > 3 || !InRange(holders, i) || !holders[i]) continue;
      const auto& kids = holders[i]->children();
      // Pictures are only ever switched on.
      if (stars + 3 < static_cast<int>(kids.size())) kids[stars + 3]->SetActive(true);
    }
  }
}

void LevelSelectionNew::SetModeStars() {
  for (int s = 0; s < 5; ++s) {
    int sum = 0;
    for (int i = 0; i < kStarLevels; ++i) {
      // Ten levels of three stars each add up to 30.
      sum += PlayerPrefs::GetInt(keys::LevelStars(keys::kLevelSetPrefixes[s], i));
    }
    if (Ref<Text>& label = *View(s).total) label->SetText(std::to_string(sum));
  }
}

void LevelSelectionNew::SetSelectedSprites(int button) {
  // The set comes from modeNum here, not from currentModeName_ as in paging, so `modes` has to
  // list the screens in the order of kSetNames.
  const int s = ChapterSelectionStatics::modeNum - 1;
  if (s < 0 || s >= 5) return;
  std::vector<Ref<GameObject>>& buttons = *View(s).buttons;
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (!buttons[i]) continue;
    if (auto* img = buttons[i]->GetComponent<Image>())
      img->sprite = i == button ? Level_Btn_Selected_Sprite : Level_Btn_Normal_Sprite;
  }
}

void LevelSelectionNew::Set_Btns_Normal_Sprites() {
  const int s = ChapterSelectionStatics::modeNum - 1;
  if (s < 0 || s >= 5) return;
  for (auto& b : *View(s).buttons) {
    if (!b) continue;
    if (auto* img = b->GetComponent<Image>()) img->sprite = Level_Btn_Normal_Sprite;
  }
}

void LevelSelectionNew::Choose(int set, int level) {
  // A locked level is not chosen: its lock says so.
  LevelRef ref;
  // Refused before anything is written, so the earlier choice stays in force.
  if (!levelmap::LevelOfSet(set + 1, level, ref) || !LevelIsOpen(ref.mode, ref.index)) return;
  PlayerPrefs::SetInt(keys::kLevelSetPrefixes[set], level);
  SetActive(PlayBtn, true);
  // Raises one flag and lowers the other four, because PlaySetLevel takes the first one it finds
  // raised. Choosing level 7 of set index 2 stores 7 under the third key and leaves only
  // basicMode3Status true.
  for (int s = 0; s < 5; ++s) *StatusFlag(s) = s == set;
}

void LevelSelectionNew::LoadBasicMode1Levels(int level) { Choose(0, level); }
void LevelSelectionNew::LoadBasicMode2Levels(int level) { Choose(1, level); }
void LevelSelectionNew::LoadBasicMode3Levels(int level) { Choose(2, level); }
void LevelSelectionNew::OneTouchModeLevels(int level) { Choose(3, level); }
void LevelSelectionNew::DrivingModeLevels(int level) { Choose(4, level); }

// Writes the key that PlayChapterLevel reads and leaves the set flags alone, so PlaySetLevel does
// not see this choice.
void LevelSelectionNew::LevelToLoad(int level) {
  PlayerPrefs::SetInt(keys::Level, level);
  SetActive(PlayBtn, true);
}

}  // namespace bl
