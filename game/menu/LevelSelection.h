#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace bl {

// Both types are named here only as arguments of Ref, so a forward declaration is enough; code
// that calls their members needs their headers.
class Button;
class Camera;

// The three-chapter level panel: ticks for cleared levels, locks on the levels their own
// mode has not opened (a locked level cannot be chosen), the chapters' pages, level choice, and the request to see the driving licence, a 3D card filmed by its own camera.
class LevelSelection : public Behaviour {
 public:
  static constexpr double kRefusalSeconds = 3;

  Ref<GameObject> FirstLevels, RemainingLevel;
  Ref<GameObject> leftBtn, rightBtn;
  Ref<GameObject> PlayBtn;
  std::vector<Ref<GameObject>> licenses;
  Ref<GameObject> LicenseCamera;
  Ref<Camera> LicenseCamera1;
  Ref<GameObject> Canvas;
  Ref<GameObject> licenseText;  // not enough levels completed
  Ref<GameObject> BG;
  Ref<GameObject> licenseNotEnoughText;  // score too low
  std::vector<Ref<GameObject>> chapter1_Chunks;
  Ref<GameObject> chapter2_1, chapter2_2, chapter3_1, chapter3_2;
  Ref<GameObject> Chapter_1, Chapter_2, Chapter_3;
  Ref<Button> Chapter1_left_btn, Chapter1_right_btn, Chapter2_left_btn, Chapter2_right_btn,
      Chapter3_left_btn, Chapter3_right_btn;
  std::vector<Ref<GameObject>> chapter_1_Levels_tick, chapter_2_Levels_tick,
      chapter_3_Levels_tick;
  std::vector<Ref<GameObject>> chapter_1_Levels_lock, chapter_2_Levels_lock,
      chapter_3_Levels_lock;
  std::vector<Ref<Button>> Chapter_1_Level_Btns, Chapter_2_Level_Btns, Chapter_3_Level_Btns;
  std::vector<Sprite> Level_Btn_Selected_Sprites, Level_Btn_Normal_Sprites;

  void Awake() override;
  void OnEnable() override;

  void LevelToLoad(int level);
  void Set_Sprite(int button);
  void Set_Sprite_Chap_2(int button);
  void Set_Sprite_Chap_3(int button);
  void Set_Btns_Normal_Sprites();
  void Chapter1_Opener();
  void Chapter2_Opener();
  void Chapter3_Opener();
  void Chapter_1_Left();
  void Chapter_1_Right();
  void Chapter_2_Left();
  void Chapter_2_Right();
  void Chapter_3_Left();
  void Chapter_3_Right();
  void Left();
  void Right();
  void GetLicense();

  int currentChunkChap1() const { return currentChunkChap1_; }

  void Reflect(Reflector& r) override;

 private:
  void OpenChapter(int chapter);
  void ShowChap1Chunk();
  void Highlight(std::vector<Ref<Button>>& buttons, int b);
  // The message is taken by value because a coroutine copies its parameters into its frame, where
  // the handle lasts across waits; a reference to a caller's local could dangle.
  Routine ShowFor(Ref<GameObject> message, double seconds);

  // Page index counted from 0; outside code can read it but not set it.
  int currentChunkChap1_ = 0;
};

}  // namespace bl
