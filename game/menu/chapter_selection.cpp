/*
 * Opens the second and third chapters at each enable, going by cleared counts or unlock strings in
 * PlayerPrefs, and records the picked set in modeNum. RecountClearedSets has to run before the
 * counts are read.
 */
#include "game/menu/chapter_selection.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/LevelRecord.h"
#include "game/common/ProgressKeys.h"

namespace bl {
namespace {

// Nothing closes a chapter again: only ever enable.
void OpenChapter(const Ref<GameObject>& chapter, const Ref<GameObject>& closedMark) {
  if (chapter) {
    if (auto* b = chapter->GetComponent<Button>()) {
      // The button component is disabled in the scene as well, so setting interactable alone would
      // not bring it back.
      b->interactable = true;
      b->SetEnabled(true);
    }
    if (auto* i = chapter->GetComponent<Image>()) i->SetEnabled(true);
  }
  if (closedMark) closedMark->SetActive(false);
}

}  // namespace

void chapter_selection::Reflect(Reflector& r) {
  r.field("basicMode2", basicMode2)
      .field("basicMode3", basicMode3)
      .field("basicMode2VidBtn", basicMode2VidBtn)
      .field("basicMode3VidBtn", basicMode3VidBtn);
  r.op("OpenModeSelection", this, &chapter_selection::OpenModeSelection);
}

void chapter_selection::OnEnable() {
  // The counts are read here: older saves kept the highest level number cleared instead.
  RecountClearedSets();
  // Either condition is enough: a count of 4 keeps the chapter closed and 5 opens it, while the
  // unlock string opens it at any count.
  if (PlayerPrefs::GetInt(keys::BasicMode1CompletedLevel) > 4 ||
      PlayerPrefs::GetString(keys::dockyardUnlocked) == "yes") {
    OpenChapter(basicMode2, basicMode2VidBtn);
  }
  // Tested apart from the chapter above, so chapter 3 can open through its own string while
  // chapter 2 stays closed.
  if (PlayerPrefs::GetInt(keys::BasicMode2CompletedLevel) > 4 ||
      PlayerPrefs::GetString(keys::constructionUnlocked) == "yes") {
    OpenChapter(basicMode3, basicMode3VidBtn);
  }
}

void chapter_selection::OpenModeSelection(int set) { modeNum = set; }

}  // namespace bl
