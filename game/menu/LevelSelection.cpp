/*
 * Runs a level panel with three chapters on top of stored progress. Opening it refreshes ticks and
 * locks and shows the stored chapter; choosing an open level stores its number and reveals the
 * play button, and LevelLauncher::PlayChapterLevel reads that number later. Levels are numbered
 * through all chapters, 1 to 20, 21 to 30 and 31 to 40, while each chapter's lists start at index
 * 0. Paging only switches objects and buttons, and the licence request tests two stored numbers
 * before it shows the card.
 */
#include "game/menu/LevelSelection.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/Camera.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/common/InRange.h"
#include "game/common/LevelRecord.h"
#include "game/common/ProgressKeys.h"

namespace bl {
namespace {

// Paging stops at this count and not at the size of chapter1_Chunks, so adding or removing a page
// means changing both.
constexpr int kChap1Pages = 4;

void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetInteractable(const Ref<Button>& b, bool on) {
  if (b) b->interactable = on;
}

bool IsActive(const Ref<GameObject>& go) { return go && go->activeSelf(); }

}  // namespace

void LevelSelection::Reflect(Reflector& r) {
  r.field("FirstLevels", FirstLevels)
      .field("RemainingLevel", RemainingLevel)
      .field("leftBtn", leftBtn)
      .field("rightBtn", rightBtn)
      .field("PlayBtn", PlayBtn)
      .field("licenses", licenses)
      .field("LicenseCamera", LicenseCamera)
      .field("LicenseCamera1", LicenseCamera1)
      .field("Canvas", Canvas)
      .field("licenseText", licenseText)
      .field("BG", BG)
      .field("licenseNotEnoughText", licenseNotEnoughText)
      .field("chapter1_Chunks", chapter1_Chunks)
      .field("chapter2_1", chapter2_1)
      .field("chapter2_2", chapter2_2)
      .field("chapter3_1", chapter3_1)
      .field("chapter3_2", chapter3_2)
      .field("Chapter_1", Chapter_1)
      .field("Chapter_2", Chapter_2)
      .field("Chapter_3", Chapter_3)
      .field("Chapter1_left_btn", Chapter1_left_btn)
      .field("Chapter1_right_btn", Chapter1_right_btn)
      .field("Chapter2_left_btn", Chapter2_left_btn)
      .field("Chapter2_right_btn", Chapter2_right_btn)
      .field("Chapter3_left_btn", Chapter3_left_btn)
      .field("Chapter3_right_btn", Chapter3_right_btn)
      .field("chapter_1_Levels_tick", chapter_1_Levels_tick)
      .field("chapter_2_Levels_tick", chapter_2_Levels_tick)
      .field("chapter_3_Levels_tick", chapter_3_Levels_tick)
      .field("chapter_1_Levels_lock", chapter_1_Levels_lock)
      .field("chapter_2_Levels_lock", chapter_2_Levels_lock)
      .field("chapter_3_Levels_lock", chapter_3_Levels_lock)
      .field("Chapter_1_Level_Btns", Chapter_1_Level_Btns)
      .field("Chapter_2_Level_Btns", Chapter_2_Level_Btns)
      .field("Chapter_3_Level_Btns", Chapter_3_Level_Btns)
      .field("Level_Btn_Selected_Sprites", Level_Btn_Selected_Sprites)
      .field("Level_Btn_Normal_Sprites", Level_Btn_Normal_Sprites);
  r.op("LevelToLoad", this, &LevelSelection::LevelToLoad)
      .op("Set_Sprite", this, &LevelSelection::Set_Sprite)
      .op("Set_Sprite_Chap_2", this, &LevelSelection::Set_Sprite_Chap_2)
      .op("Set_Sprite_Chap_3", this, &LevelSelection::Set_Sprite_Chap_3)
      .op("Set_Btns_Normal_Sprites", this, &LevelSelection::Set_Btns_Normal_Sprites)
      .op("Chapter1_Opener", this, &LevelSelection::Chapter1_Opener)
      .op("Chapter2_Opener", this, &LevelSelection::Chapter2_Opener)
      .op("Chapter3_Opener", this, &LevelSelection::Chapter3_Opener)
      .op("Chapter_1_Left", this, &LevelSelection::Chapter_1_Left)
      .op("Chapter_1_Right", this, &LevelSelection::Chapter_1_Right)
      .op("Chapter_2_Left", this, &LevelSelection::Chapter_2_Left)
      .op("Chapter_2_Right", this, &LevelSelection::Chapter_2_Right)
      .op("Chapter_3_Left", this, &LevelSelection::Chapter_3_Left)
      .op("Chapter_3_Right", this, &LevelSelection::Chapter_3_Right)
      .op("Left", this, &LevelSelection::Left)
      .op("Right", this, &LevelSelection::Right)
      .op("GetLicense", this, &LevelSelection::GetLicense);
}

void LevelSelection::Awake() { SetActive(leftBtn, false); }

void LevelSelection::OnEnable() {
  // Hidden on each opening, so a level has to be chosen again before it can be played; LevelToLoad
  // brings it back.
  SetActive(PlayBtn, false);
  for (int n = 1; n <= 40; ++n) {
    // Ticks are only switched on here: a level without "Clear" keeps the tick state it had.
    if (PlayerPrefs::GetString(keys::LevelClear(n)) != "Clear") continue;
    std::vector<Ref<GameObject>>* ticks = &chapter_1_Levels_tick;
    int i = n - 1;
    // Turns the running number into a list and an index: 20 is chapter 1 index 19, 21 is chapter 2
    // index 0, and 35 is chapter 3 index 4.
    if (n > 30) {
      ticks = &chapter_3_Levels_tick;
      i = n - 31;
    } else if (n > 20) {
      ticks = &chapter_2_Levels_tick;
      i = n - 21;
    }
    if (InRange(*ticks, i)) SetActive((*ticks)[i], true);
  }
  for (int n = 1; n <= levelmap::kChapterLevels; ++n) {
    std::vector<Ref<GameObject>>* locks = n > 30 ? &chapter_3_Levels_lock
                                          : n > 20 ? &chapter_2_Levels_lock
                                                   : &chapter_1_Levels_lock;
    const int i = n > 30 ? n - 31 : n > 20 ? n - 21 : n - 1;
    LevelRef level;
    if (InRange(*locks, i) && levelmap::LevelOfChapter(n, level)) {
      // Unlike ticks, locks are set both ways, so one drops when the panel is reopened after its
      // level opens. A number that maps to no level keeps its lock as it was.
      SetActive((*locks)[i], !LevelIsOpen(level.mode, level.index));
    }
  }
  OpenChapter(PlayerPrefs::GetInt(keys::Chapter));
}

// Any stored number other than 1 or 2, zero included, opens chapter 3.
void LevelSelection::OpenChapter(int chapter) {
  if (chapter == 1) {
    Chapter1_Opener();
  } else if (chapter == 2) {
    Chapter2_Opener();
  } else {
    Chapter3_Opener();
  }
}

void LevelSelection::Chapter1_Opener() {
  SetActive(Chapter_1, true);
  SetActive(Chapter_2, false);
  SetActive(Chapter_3, false);
}

void LevelSelection::Chapter2_Opener() {
  SetActive(Chapter_1, false);
  SetActive(Chapter_2, true);
  SetActive(Chapter_3, false);
}

void LevelSelection::Chapter3_Opener() {
  SetActive(Chapter_1, false);
  SetActive(Chapter_2, false);
  SetActive(Chapter_3, true);
}

void LevelSelection::LevelToLoad(int level) {
  // A locked level is not chosen: its lock says so.
  LevelRef ref;
  // LevelOfChapter has to come first, as it fills `ref` for the lock test. A refused level leaves
  // the earlier choice and the play button untouched.
  if (!levelmap::LevelOfChapter(level, ref) || !LevelIsOpen(ref.mode, ref.index)) return;
  // Only the choice is stored; the picture of the pressed button is changed by the Set_Sprite
  // methods, which have to be called as well to mark it.
  PlayerPrefs::SetInt(keys::Level, level);
  SetActive(PlayBtn, true);
}

// Gives button `b` its selected sprite and the others their normal one, each from the same index
// as the button. An index without a sprite leaves that picture unchanged, and a `b` outside the
// list marks none.
void LevelSelection::Highlight(std::vector<Ref<Button>>& buttons, int b) {
  for (int i = 0; i < static_cast<int>(buttons.size()); ++i) {
    if (!buttons[i]) continue;
    auto* img = buttons[i]->gameObject()->GetComponent<Image>();
    if (!img) continue;
    if (i == b) {
      if (InRange(Level_Btn_Selected_Sprites, b)) img->sprite = Level_Btn_Selected_Sprites[b];
    } else if (InRange(Level_Btn_Normal_Sprites, i)) {
      img->sprite = Level_Btn_Normal_Sprites[i];
    }
  }
}

void LevelSelection::Set_Sprite(int button) { Highlight(Chapter_1_Level_Btns, button); }
void LevelSelection::Set_Sprite_Chap_2(int button) { Highlight(Chapter_2_Level_Btns, button); }
void LevelSelection::Set_Sprite_Chap_3(int button) { Highlight(Chapter_3_Level_Btns, button); }

// Resets the buttons of all three chapters to the first normal sprite, where Highlight works on
// one chapter and takes the sprite at each button's index.
void LevelSelection::Set_Btns_Normal_Sprites() {
  if (Level_Btn_Normal_Sprites.empty()) return;
  for (auto* buttons : {&Chapter_1_Level_Btns, &Chapter_2_Level_Btns, &Chapter_3_Level_Btns}) {
    for (auto& b : *buttons) {
      if (!b) continue;
      if (auto* img = b->gameObject()->GetComponent<Image>()) img->sprite = Level_Btn_Normal_Sprites[0];
    }
  }
}

// Shows the current page alone and disables the arrow that has nowhere to go: page 0 of 4 disables
// left, page 3 disables right.
void LevelSelection::ShowChap1Chunk() {
  for (int j = 0; j < static_cast<int>(chapter1_Chunks.size()); ++j) {
    SetActive(chapter1_Chunks[j], j == currentChunkChap1_);
  }
  SetInteractable(Chapter1_left_btn, currentChunkChap1_ > 0);
  SetInteractable(Chapter1_right_btn, currentChunkChap1_ < kChap1Pages - 1);
}

void LevelSelection::Chapter_1_Left() {
  currentChunkChap1_ = std::max(currentChunkChap1_ - 1, 0);
  ShowChap1Chunk();
}

void LevelSelection::Chapter_1_Right() {
  currentChunkChap1_ = std::min(currentChunkChap1_ + 1, kChap1Pages - 1);
  ShowChap1Chunk();
}

// Chapter 2 has two pages, so no page number is kept: each direction sets the full state, and
// pressing it twice changes nothing.
void LevelSelection::Chapter_2_Left() {
  SetActive(chapter2_1, true);
  SetActive(chapter2_2, false);
  SetInteractable(Chapter2_left_btn, false);
  SetInteractable(Chapter2_right_btn, true);
}

void LevelSelection::Chapter_2_Right() {
  SetActive(chapter2_2, true);
  SetActive(chapter2_1, false);
  SetInteractable(Chapter2_left_btn, true);
  SetInteractable(Chapter2_right_btn, false);
}

void LevelSelection::Chapter_3_Left() {
  SetActive(chapter3_1, true);
  SetActive(chapter3_2, false);
  SetInteractable(Chapter3_left_btn, false);
  SetInteractable(Chapter3_right_btn, true);
}

void LevelSelection::Chapter_3_Right() {
  SetActive(chapter3_2, true);
  SetActive(chapter3_1, false);
  SetInteractable(Chapter3_left_btn, true);
  SetInteractable(Chapter3_right_btn, false);
}

void LevelSelection::Left() {
  if (!IsActive(RemainingLevel)) return;
  SetActive(FirstLevels, true);
  SetActive(RemainingLevel, false);
  SetActive(leftBtn, false);
  SetActive(rightBtn, true);
}

void LevelSelection::Right() {
  if (!IsActive(FirstLevels)) return;
  SetActive(RemainingLevel, true);
  SetActive(FirstLevels, false);
  SetActive(rightBtn, false);
  SetActive(leftBtn, true);
}

void LevelSelection::GetLicense() {
  // The level test comes first, so a player who fails both sees only that message.
  if (PlayerPrefs::GetInt(keys::LevelCompleted) != 20) {
    StartCoroutine(ShowFor(licenseText, kRefusalSeconds));
    return;
  }
  // A score of 3999 is refused and 4000 passes.
  if (PlayerPrefs::GetInt(keys::LicenseScore) < 4000) {
    StartCoroutine(ShowFor(licenseNotEnoughText, kRefusalSeconds));
    return;
  }
  Log::Write("license second condition");
  if (!licenses.empty()) SetActive(licenses[0], true);
  SetActive(LicenseCamera, true);
  if (Canvas) {
    // The member `Canvas` hides the class of that name here, so the type needs its namespace.
    if (auto* c = Canvas->GetComponent<bl::Canvas>()) {
      c->renderMode = CanvasRenderMode::ScreenSpaceCamera;
      c->worldCamera = LicenseCamera1;
    }
  }
  SetActive(BG, true);
}

// Takes the reference by value because the coroutine outlives the call that started it; the copy
// in its frame is still there after the wait.
Routine LevelSelection::ShowFor(Ref<GameObject> message, double seconds) {
  SetActive(message, true);
  co_await Wait(seconds);
  SetActive(message, false);
}

}  // namespace bl
