#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/ads/CoinsText.h"
#include "game/common/HandOverState.h"

namespace bl {

class AudioSource;
class Button;
class Image;
class ParticleSystem;
class Text;
class TweenAnimation;

// Target fills of a car's four garage bars (speed, acceleration, engine, brakes), 0 to 1.
struct specsInfoClass {
  float speedVal = 0;
  float accelerationVal = 0;
  float engineVal = 0;
  float brakesVal = 0;
  void Reflect(Reflector& r);
};

// The menu scene: main menu, garage, mode screen, level screen, quit dialog and loading
// panel. Choosing a level writes the hand-over state and loads the mode's scene.
class MenuManager : public Behaviour, public MenuManagerStatics, public CoinsText {
 public:
  static inline Ref<MenuManager> instance;

  Ref<GameObject> menuPanel;
  Ref<GameObject> carSelectionPanel;  // these four carry an entry tween
  Ref<GameObject> quitPanel;
  Ref<GameObject> modesPanel;
  Ref<GameObject> levelsPanel;
  Ref<GameObject> customizePanel;  // the showroom's dressing screen, opened from the garage
  Ref<GameObject> drivingLevels;  // the "Career" grid
  Ref<GameObject> OT_APLevels;    // the grid "One Touch" and "Advanced" share
  Ref<GameObject> musicBtn;       // shown while music plays
  Ref<TweenAnimation> logo;
  Ref<AudioSource> musicSource;
  std::vector<Ref<TweenAnimation>> settingsTweens;
  std::vector<Ref<Text>> coinsText;
  Ref<AudioSource> OneShotPlayer;
  AudioClip BtnPressClip;
  AudioClip DontQuitClip;
  AudioClip DoQuitClip;
  std::vector<Ref<GameObject>> drivingModeLocks;  // one per "Career" level button
  std::vector<Ref<GameObject>> Ot_APModeLocks;    // one per button of the shared grid
  std::vector<Ref<GameObject>> careerShiners;
  std::vector<Ref<GameObject>> careerHighlighters;
  std::vector<Ref<GameObject>> advanceShiners;
  std::vector<Ref<GameObject>> advanceHighlighters;
  Ref<GameObject> loadingPanel;
  Ref<Image> loadingBar;

  // The garage.
  Ref<Button> prevCar;
  Ref<Button> nextCar;
  Ref<Text> carNameText;
  Ref<GameObject> buyCar;  // with its entry tween
  Ref<GameObject> playBtn;
  Ref<GameObject> price;      // a label among its children, and a tween
  Ref<GameObject> noCashObj;  // tweens "0" (show) and "1" (hide)
  AudioClip noCash;
  AudioClip carUnlock;
  AudioClip carSelectAudioClip;
  Ref<ParticleSystem> CarUnlockEffect;
  std::vector<Ref<GameObject>> cars;  // only the car on show is active
  std::vector<std::string> carNames;
  std::vector<Ref<Image>> specs;     // speed, acceleration, engine, brakes
  std::vector<int> carsPrices;       // entry 0 is never read: car 0 is free
  std::vector<float> carsPositions;  // rest height of each model
  int displayCarNum = 0;
  std::vector<specsInfoClass> specsInfoClassObj;

  void Awake() override;
  static void CollectLevelMarks(const Ref<GameObject>& grid, std::vector<Ref<GameObject>>& locks,
                                std::vector<Ref<GameObject>>& shiners,
                                std::vector<Ref<GameObject>>& highlighters);
  void Start() override;

  // Navigation; each hides the panel it is given.
  void ShowCarSelection(GameObject* panel);
  void ShowCustomization(GameObject* panel);
  void ShowModeScreen(GameObject* panel);
  void ShowLevelScreen(std::string mode);
  void SelectLevel(int level);
  // Plays level `index` of `mode` (a mode or the car-escape scene) through the loading
  // panel, as a level choice does. The other level screens come in here.
  void LoadLevel(std::string mode, int index);
  void ShowMenu(GameObject* panel);
  void ShowQuit();
  void Quit();
  void QuitAd();
  void Music();
  void ShowSettings();
  void OpenSettings();
  void OpenURL(std::string link);
  void ReplayTweenAnim(TweenAnimation* tween);
  void CheckLevelsLockStatus();

  // The garage.
  void ChangeCar(int step);
  void BuyCarFunc();
  void FreeCoins();
  void SetTempCoins();
  void SetCoinsText() override;
  void CheckCarLockStatus(int car);

  const std::string& currentMode() const { return currentMode_; }
  bool popingUp() const { return popingUp_; }

  void Reflect(Reflector& r) override;

 private:
  void Click();
  void FollowCarOnShow();
  void PlayOneShot(const AudioClip& clip);
  void ApplyMusic(bool muted);
  Routine LogoRoutine();
  Routine LaunchReport();
  Routine QuitRoutine();
  Routine ReplayTween(Ref<TweenAnimation> tween);
  Routine LoadtheLevel(std::string scene);
  Routine ShowSpecs();
  Routine NoCashPopUp();

  std::string currentMode_;
  bool animatePrice_ = false;
  bool popingUp_ = false;
};

}  // namespace bl
