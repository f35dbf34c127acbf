#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace bl {

class AudioSource;
class ChaseCamera;
class ModeLevels;
struct Mode;
class ControlButton;
class Image;
class Scrollbar;
class Text;

// One "Career" level as the mode scene holds it.
struct LevelBehaviourObjects {
  float fillerAmount = 0;  // what one checkpoint adds to the progress bar
  Ref<GameObject> bar;     // the progress bar; its tween replays on every fill
  Ref<Image> fillableBar;
  Ref<Transform> positionRef;  // the car's start placement
  Ref<GameObject> levelObj;
  Ref<GameObject> instructionBox;
  Ref<Text> instructionsText;
  std::string instructions;
  Ref<GameObject> gameplay;  // the level's driving controls
  Ref<Image> barIconImage;
  Sprite barIcon;
  bool showInstructions = false;
  bool showHealthBar = false;
  void Reflect(Reflector& r);
};

// One "Advanced" or "One Touch" level.
struct AdvancedModeBehaviour {
  Ref<GameObject> parkingEnv;
  Ref<GameObject> level;
  Ref<Transform> carPosRef;
  Ref<GameObject> gameplayControls;
  void Reflect(Reflector& r);
};
using OTModeBehaviour = AdvancedModeBehaviour;

// Sets up the chosen level of a mode scene: switches the level and the car on, places the
// car, points the chase camera at it and brings the driving controls in. Also serves the
// gear button, the press-and-release throttle and the lesson progress bar.
class GameManager : public Behaviour {
 public:
  static inline Ref<GameManager> instance;

  std::vector<LevelBehaviourObjects> levelBehaviours;
  std::vector<AdvancedModeBehaviour> advancedModeBehaviours;
  std::vector<OTModeBehaviour> otModeBehaviours;
  std::vector<Ref<GameObject>> gears;
  std::vector<Sprite> gearsSprites;   // gear button picture for gear 0, then gear 1
  std::vector<Ref<GameObject>> cars;  // the player's car in every garage variant
  Ref<Image> gearBtn;
  Ref<ChaseCamera> chaseCamera;
  Ref<Image> steering;  // the on-screen wheel; disabled, it is neither drawn nor touchable
  Ref<AudioSource> musicSource;
  Ref<GameObject> ot_Tut_Image;
  // The levels built from their files. At Awake each one is added to the level table of
  // its mode, wired to the HUD below (the tables may also be written out in the scene).
  Ref<ModeLevels> levels;
  Ref<GameObject> lessonBar;
  Ref<Image> lessonFill;
  Ref<GameObject> instructionBox;
  Ref<Text> instructionText;
  Ref<GameObject> levelControls;
  Ref<Image> lessonIcon;
  // Developer settings: run one level straight from the scene.
  bool isTesting = false;
  int testingLevelNum = 0;
  int testingCarNum = 0;
  std::string testingModeName;
  bool isTutorial = false;  // the guided tutorial holds the gear button while it runs

  void Awake() override;
  void Start() override;
  void Update() override;

  void ChangeGear(Scrollbar* gear);
  virtual void FillTheBar();
  void FillTheBar2();
  void SteerRace(ControlButton* gas);
  void SteerBrake(ControlButton* gas);
  void ChangeLevel();

  void Reflect(Reflector& r) override;

 private:
  int LevelNum() const;
  int CarNum() const;
  // The mode being played: the one chosen in the menu, or the testing mode.
  const Mode* PlayedMode() const;
  void TakeLevels();
  void LessonSetUp(const Mode& mode);
  void DriveSetUp(const Mode& mode);
  std::vector<AdvancedModeBehaviour>& DriveTable(const Mode& mode);
  void PlaceCar(int car, const Ref<Transform>& at);
  Routine InstructionSequence(int level);
  Routine ControlDelay(int level);
  Routine HintPicture();
  Routine AnimateFill(int level);

  Ref<GameObject> chain;
};

}  // namespace bl
