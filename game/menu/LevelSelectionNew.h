#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/common/HandOverState.h"

namespace bl {

class Button;
class Text;

// The paged level grid of the five level sets: a level is locked while its own mode has not
// opened it and marked passed once it is cleared (has stars); star pictures and star totals from the star keys, the selected
// button's highlight, and level choice, which records the level and raises the set's flag.
// Set s (1 to 5) is shown by `modes[s - 1]`, whose object name is the set's name.
class LevelSelectionNew : public Behaviour, public LevelSelectionNewStatics {
 public:
  std::vector<Ref<GameObject>> modes;

  // Per set, in set order: level buttons (each with an image) and locks; lock i stands on
  // the set's level i + 2.
  std::vector<Ref<GameObject>> basicMode1, basicMode2, basicMode3, ontTouchMode, tarmoraMode;
  std::vector<Ref<GameObject>> basicMode1Locks, basicMode2Locks, basicMode3Locks,
      oneTouchModeLocks, tarmoraModeLocks;
  // The lock on level 1 of each set, in set order: a set that starts inside its mode (the
  // second ten of a mode) is closed until that mode opens it.
  std::vector<Ref<GameObject>> firstLevelLocks;
  Sprite Level_Btn_Normal_Sprite;
  Sprite Level_Btn_Selected_Sprite;
  Ref<GameObject> PlayBtn;
  // Per set: one star holder per level; child 3 + s pictures s stars.
  std::vector<Ref<GameObject>> starsChap1, starsChap2, starsChap3, starsOneTouch, starsTarmora;
  // Per set: passed labels, one per lock.
  std::vector<Ref<GameObject>> passedTextChap1, passedTextChap2, passedTextChap3,
      passedTextOneTouch, passedTextTarmora;
  // Per set: its three pages of level buttons.
  std::vector<Ref<GameObject>> mode1LevelObjs, mode2LevelObjs, mode3LevelObjs,
      oneTouchModeLevelObjs, drivingModeLevelObjs;
  // Per set: its star total.
  Ref<Text> parkingLotStars, dockYardStars, constructionSiteStars, oneFingerStars, tarmoraStars;
  // The page buttons, not interactable on the first and the last page (optional).
  Ref<Button> previousPageBtn, nextPageBtn;

  // The sets' names, in set order.
  static const char* const kSetNames[5];

  void OnEnable() override;
  void OnDisable() override;

  void LoadBasicMode1Levels(int level);
  void LoadBasicMode2Levels(int level);
  void LoadBasicMode3Levels(int level);
  void OneTouchModeLevels(int level);
  void DrivingModeLevels(int level);
  void LevelToLoad(int level);
  void SetSelectedSprites(int button);
  void Set_Btns_Normal_Sprites();
  void Left();
  void Right();
  void SetStars();
  void SetModeStars();

  const std::string& currentModeName() const { return currentModeName_; }
  int chunkNum() const { return chunkNum_; }

  void Reflect(Reflector& r) override;

 private:
  struct SetView {
    std::vector<Ref<GameObject>>* buttons;
    std::vector<Ref<GameObject>>* locks;
    std::vector<Ref<GameObject>>* stars;
    std::vector<Ref<GameObject>>* passed;
    std::vector<Ref<GameObject>>* pages;
    Ref<Text>* total;
  };
  // Set s, counted from 0.
  SetView View(int s);
  void Choose(int set, int level);
  void EnableLevelChunk();

  std::string currentModeName_;
  int chunkNum_ = 0;
};

}  // namespace bl
