#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/common/HandOverState.h"

namespace bl {

class AudioSource;
class Button;
class CarController;
class ChaseCamera;
class Image;
class Text;
class TweenAnimation;

// The HUD around the driving: pause, the level-cleared panel with its stars and coin
// count-up, the loading panel, the steering-method and camera buttons. Leaving a level
// ("Restart", "Next", "Home") goes through here. Panels are shown and hidden by tweening
// their scale, never by switching them on or off.
class GuiManager : public Behaviour, public GuiManagerStatics {
 public:
  static inline Ref<GuiManager> instance;

  Ref<GameObject> NextBtn;
  Ref<GameObject> NewLevelsComingSoon;  // shown in place of "Next" after a mode's last level
  Ref<GameObject> ParticlesRendererImage;
  Ref<GameObject> ParticlesRenderer;
  Ref<GameObject> clearedPanel;
  Ref<GameObject> pausePanel;
  Ref<GameObject> loadingPanel;
  Ref<Image> loadingBar;
  Ref<ChaseCamera> chaseCamera;
  Ref<AudioSource> successSFX;
  Ref<Text> totalCoins;  // its object also holds the total's sound and tween
  Ref<Text> levelCoins;  // its object also holds the counting sound
  Ref<TweenAnimation> GameplayAnim;
  std::vector<Ref<Image>> controls;  // buttons, wheel, tilt
  // Per steering method its highlighted picture, then its plain one.
  std::vector<Sprite> controlSprites;
  std::vector<Ref<TweenAnimation>> stars;
  std::vector<Ref<TweenAnimation>> clearedPanelBtns;
  std::vector<float> cameraHeights;
  std::vector<float> cameraDistances;
  Ref<Text> titleText;  // the mode and the level's number
  Ref<Text> speedText;  // the speedometer
  Ref<Text> parkingScoreText;  // on the cleared panel: how straight and central the car stands
  int topViewCamera = -1;  // the entry of the camera cycle that looks down from over the car

  Ref<Button> pauseButton;  // what the back key presses in a level; unset: GamePaused

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;

  // The game lost the player's attention (the window went to the background): a level in
  // play pauses as its pause button does, and waits for the player to resume it.
  static void PauseFromOutside();

  void GamePaused();
  void GameResumed();
  void PlayGameplayAnim();
  void LevelCleared();
  void RestartLevel();
  void Home();
  void Next();
  void Controls();
  void ChangeCamera();
  void OpenSettings();

  bool isPaused() const { return isPaused_; }
  bool levelCleared() const { return levelCleared_; }
  int controlValue() const { return controlValue_; }
  int camNum() const { return camNum_; }

  void Reflect(Reflector& r) override;

 private:
  Routine StarSequence();
  Routine CoinCountUp();
  Routine ChangeScene(std::string scene);
  CarController* PlayerCar() const;
  void KeysDriveCar(bool on);
  // The settings screen changed the steering method: follow it.
  void FollowSettings();

  bool isPaused_ = false;
  bool levelCleared_ = false;
  void ShowControls();

  int controlValue_ = 0;
  int camNum_ = 0;
  uint64_t settingsSeen_ = 0;
};

}  // namespace bl
