/*
 * Runs the HUD state of a level: driving, paused or cleared, and the way out to another scene.
 * Update turns the back and camera keys into the same actions as the on-screen buttons, and two
 * flags, isPaused_ and levelCleared_, decide what is still accepted. Clearing a level starts a
 * chain of coroutines, stars first and then the coin count, while every exit ends in ChangeScene.
 * The player's car is looked up through GameManager at each use, and the chosen mode and level
 * live in statics that outlast the scene.
 */
#include "game/gameplay/GuiManager.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/UserSettings.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/Rigidbody.h"  // CarController.h needs it complete
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsDisplayHelper.h"
#include "game/common/GameClock.h"
#include "game/common/HudTexts.h"
#include "game/common/InRange.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/ParkingHint.h"
#include "game/settings/SettingsScreen.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenAnimation.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/VehicleSettings.h"
#include "services/Analytics.h"

namespace bl {
namespace {

// Null when there is no ads helper, so each caller tests the result and the HUD works without one.
AdsDisplayHelper* Ads() { return AdsDisplayHelper::instance.get(); }

void Play(const Ref<TweenAnimation>& t) {
  if (t) t->Play();
}

}  // namespace

void GuiManager::Reflect(Reflector& r) {
  // The range of topViewCamera starts at -1 because that value means no entry of the camera cycle
  // is the top view.
  r.field("NextBtn", NextBtn)
      .field("NewLevelsComingSoon", NewLevelsComingSoon)
      .field("ParticlesRendererImage", ParticlesRendererImage)
      .field("ParticlesRenderer", ParticlesRenderer)
      .field("clearedPanel", clearedPanel)
      .field("pausePanel", pausePanel)
      .field("loadingPanel", loadingPanel)
      .field("loadingBar", loadingBar)
      .field("chaseCamera", chaseCamera)
      .field("successSFX", successSFX)
      .field("totalCoins", totalCoins)
      .field("levelCoins", levelCoins)
      .field("GameplayAnim", GameplayAnim)
      .field("controls", controls)
      .field("controlSprites", controlSprites)
      .field("stars", stars)
      .field("clearedPanelBtns", clearedPanelBtns)
      .field("cameraHeights", cameraHeights, Range::Between(-1000, 1000))
      .field("cameraDistances", cameraDistances, Range::Between(0, 1000))
      .field("pauseButton", pauseButton)
      .field("titleText", titleText)
      .field("speedText", speedText)
      .field("parkingScoreText", parkingScoreText)
      .field("topViewCamera", topViewCamera, Range::Between(-1, 100));
  r.op("GamePaused", this, &GuiManager::GamePaused)
      .op("GameResumed", this, &GuiManager::GameResumed)
      .op("PlayGameplayAnim", this, &GuiManager::PlayGameplayAnim)
      .op("LevelCleared", this, &GuiManager::LevelCleared)
      .op("RestartLevel", this, &GuiManager::RestartLevel)
      .op("Home", this, &GuiManager::Home)
      .op("Next", this, &GuiManager::Next)
      .op("Controls", this, &GuiManager::Controls)
      .op("OpenSettings", this, &GuiManager::OpenSettings)
      .op("ChangeCamera", this, &GuiManager::ChangeCamera);
}

// The first one to wake keeps the static slot; a later one leaves it alone.
void GuiManager::Awake() {
  if (!instance) instance = this;
}

void GuiManager::Start() {
  // Only a mode actually chosen forces the wheel; the fallback for a bare scene does not.
  if (const Mode* m = ModeCatalogue::Get().Find(MenuManagerStatics::modeLoaded.value_or(""));
      m && m->steerWithWheel) {
    // Only ever switched on here: a mode without the flag leaves the current steering setting as
    // it is.
    VehicleSettings::steerWithWheel = true;
  }
  levelcoins = 0;
  if (titleText && MenuManagerStatics::modeLoaded) {
    // Level numbers are kept from 0 and shown from 1, so level 0 reads as 1.
    titleText->SetText(HudTexts::LevelTitle(*MenuManagerStatics::modeLoaded, MenuManagerStatics::currentLevelNum + 1));
  }
  // Where the next press of the steering button carries on from; not applied here.
  controlValue_ = PlayerPrefs::GetInt(keys::Controls);
  // Remembering the revision now makes FollowSettings react only to changes made after this point.
  settingsSeen_ = UserSettings::revision();
}

void GuiManager::PauseFromOutside() {
  GuiManager* gui = instance.get();
  if (!gui || gui->isPaused_ || gui->levelCleared_ || !gui->isActiveAndEnabled()) return;
  // Only while driving: the pause button shows then, and pressing it does all that pausing
  // takes (the panel, the ad, the camera drag).
  GameObject* pause = Engine::Current().world().Find("HUD/Top Bar/Pause");
  // The button is found by its path in the scene, not through pauseButton. If the object is
  // renamed or moved there, this method quietly does nothing.
  if (!pause || !pause->activeInHierarchy()) return;
  if (auto* b = pause->GetComponent<Button>(); b && b->IsInteractable()) b->Click();
}

// Settings are followed even after the level is cleared, but the keys are not. While paused, the
// back key resumes and the camera key is ignored. A pause button that exists but is not
// interactable swallows the back key; GamePaused is called directly only when no button is set.
void GuiManager::Update() {
  FollowSettings();
  if (levelCleared_) return;
  const InputState& in = Engine::Current().input();
  const InputBindings& keys = InputBindings::current();
  if (!isPaused_ && keys.Down(in, Action::Camera)) ChangeCamera();
  // Over the pause panel the settings screen takes the back key: it closes, the game stays paused.
  if (!keys.Down(in, Action::Back) || SettingsScreen::instance || SettingsScreen::TookBack()) return;
  if (isPaused_) {
    GameResumed();
  } else if (Button* b = pauseButton.get(); b && b->IsInteractable()) {
    b->Click();  // all that the on-screen button does
  } else if (!b) {
    GamePaused();
  }
}

void GuiManager::LateUpdate() {
  if (!speedText) return;
  const CarController* c = PlayerCar();
  const std::string s = HudTexts::Speed(c ? c->speed() : 0.f);
  // The label is written only when its text differs, so a steady speed causes no text updates.
  // Without a car the speed shown is that of 0.
  if (speedText->text() != s) speedText->SetText(s);
}

// Returns null if there is no GameManager, the car number is outside its list, the slot is empty
// or the object has no CarController. Callers must check.
CarController* GuiManager::PlayerCar() const {
  GameManager* gm = GameManager::instance.get();
  const int car = MenuManagerStatics::currentCarNum;
  if (!gm || !InRange(gm->cars, car) || !gm->cars[car]) return nullptr;
  return gm->cars[car]->GetComponent<CarController>();
}

// While the pause panel is up the arrows and Enter work its buttons, not the car.
void GuiManager::KeysDriveCar(bool on) {
  CarController* c = PlayerCar();
  if (!c || c->useKeyboard == on) return;
  c->useKeyboard = on;
  if (!on) {
    const InputState& in = Engine::Current().input();
    const InputBindings& keys = InputBindings::current();
    struct Map {
      ControlKind kind;
      Action action;
    };
    // Pairs each driving key with the control it works, so that a key held at the moment of
    // pausing can be let go on the car's side.
    static constexpr Map held[] = {{ControlKind::Throttle, Action::Accelerate}, {ControlKind::Brake, Action::Brake},
                                   {ControlKind::Left, Action::SteerLeft}, {ControlKind::Right, Action::SteerRight},
                                   {ControlKind::Handbrake, Action::Handbrake}};
    for (const Map& m : held) {
      // Only controls whose key is down right now are released. With Accelerate held, Throttle is
      // released and the other four are left as they were.
      if (keys.Held(in, m.action)) c->Press(m.kind, false);
    }
  }
}

// The flag is set first, and ChangeScene later reads it to choose the short way out. Only the
// driving keys, the panel, the volume and the ad are dealt with here; the dragging of the camera
// belongs to the pause button's own click.
void GuiManager::GamePaused() {
  isPaused_ = true;
  KeysDriveCar(false);
  if (pausePanel) {
    Tween::ScaleTo(pausePanel.get(),
                   {.scale = glm::vec3(1), .time = 0.5f, .easetype = Ease::OutBack});
  }
  AudioListener::SetVolume(0.2f);
  if (auto* ads = Ads()) ads->DisplayAd(false);
}

// Undoes GamePaused step by step: keys back to the car, panel scaled to 0, full volume, banner
// hidden.
void GuiManager::GameResumed() {
  isPaused_ = false;
  KeysDriveCar(true);
  if (pausePanel) {
    Tween::ScaleTo(pausePanel.get(),
                   {.scale = glm::vec3(0), .time = 0.5f, .easetype = Ease::InBack});
  }
  AudioListener::SetVolume(1.f);
  if (auto* ads = Ads()) ads->HideRecBanner();
}

void GuiManager::PlayGameplayAnim() { Play(GameplayAnim); }

void GuiManager::LevelCleared() {
  // From here on Update ignores the keys, PauseFromOutside does nothing, and RestartLevel reports
  // a restart after completion.
  levelCleared_ = true;
  if (Text* score = parkingScoreText.get()) {
    // The car stands where it arrived: the bay of the level being played measures it.
    std::string line;
    // The first active bay supplies the score, and the search stops there. With no active bay the
    // line stays empty and clears the label.
    for (ParkingHint* bay : Engine::Current().world().FindObjectsOfType<ParkingHint>()) {
      if (bay->isActiveAndEnabled()) {
        const ParkingHint::Fit f = bay->PlayerFit();
        line = HudTexts::ParkingScore(f.angle, f.offset);
        break;
      }
    }
    score->SetText(line);
  }
  if (clearedPanel) {
    Tween::ScaleTo(clearedPanel.get(),
                   {.scale = glm::vec3(1), .time = 0.5f, .easetype = Ease::OutBack});
  }
  if (successSFX && !successSFX->clip.empty()) successSFX->PlayOneShot(successSFX->clip);
  StartCoroutine(StarSequence());
  if (GameManager* gm = GameManager::instance.get()) {
    if (gm->musicSource) gm->musicSource->volume = 0.25f;
    const int car = MenuManagerStatics::currentCarNum;
    if (InRange(gm->cars, car) && gm->cars[car]) {
      if (auto* controller = gm->cars[car]->GetComponent<CarController>()) {
        // Silences the engine through its volume limit, leaving the controller itself running.
        controller->maxEngineSoundVolume = 0;
      }
    }
  }
  const Mode* mode = CurrentMode();
  // Progress is read from storage, so it must be saved before this method is called. In a mode of
  // 10 levels, a stored 10 swaps the "Next" button for the notice.
  if (mode && PlayerPrefs::GetInt(mode->progressKey) == mode->levelCount()) {
    if (NewLevelsComingSoon) NewLevelsComingSoon->SetActive(true);
    if (NextBtn) NextBtn->SetActive(false);
  }
  if (auto* ads = Ads()) ads->DisplayBanner();
}

// The stars are told to play together and the coin count starts right after, without waiting for
// their tweens to end.
Routine GuiManager::StarSequence() {
  for (const double until = ClockStamp(1); !ClockReached(until);) co_await NextFrame();
  for (auto& s : stars) Play(s);
  if (ParticlesRendererImage) ParticlesRendererImage->SetActive(true);
  if (ParticlesRenderer) ParticlesRenderer->SetActive(true);
  StartCoroutine(CoinCountUp());
}

Routine GuiManager::CoinCountUp() {
  co_await Wait(1);
  AudioSource* counting =
      levelCoins ? levelCoins->gameObject()->GetComponent<AudioSource>() : nullptr;
  if (counting) counting->Play();
  int shown = 0;
  float elapsed = 0;
  // Counts up over one second whatever the amount: with 50 coins, 0.5 s elapsed shows 25. The
  // blend is capped at 1, so the last step lands exactly on levelcoins. With no coins the loop is
  // skipped and the label keeps its text.
  while (shown < levelcoins) {
    elapsed += Time::deltaTime();
    const float blend = std::min(elapsed, 1.f);
    shown = static_cast<int>(static_cast<float>(levelcoins) * blend);
    if (levelCoins) levelCoins->SetText(std::to_string(shown));
    co_await EndOfFrame();
  }
  if (counting) counting->Stop();
  if (totalCoins) {
    GameObject* total = totalCoins->gameObject();
    if (auto* sound = total->GetComponent<AudioSource>(); sound && !sound->clip.empty()) {
      sound->PlayOneShot(sound->clip);
    }
    if (auto* tween = total->GetComponent<TweenAnimation>()) tween->Play();
    // The total comes from the stored value, not from adding levelcoins here, so the coins must
    // already be saved by this time.
    totalCoins->SetText(std::to_string(PlayerPrefs::GetInt(keys::coins)));
  }
  co_await Wait(1);
  for (auto& b : clearedPanelBtns) Play(b);
}

void GuiManager::RestartLevel() {
  if (const Mode* mode = CurrentMode()) {
    Analytics::DesignEvent(levelCleared_ ? mode->restartedAfterCompleted : mode->restartedFromPause);
  }
  StartCoroutine(ChangeScene(SceneManager::Get().GetActiveScene().name));
}

void GuiManager::Home() { StartCoroutine(ChangeScene("Menu")); }

void GuiManager::Next() {
  // A reference to the static, so the new number is still there when the reloaded scene reads it.
  // Without a mode the same level is played again.
  int& level = MenuManagerStatics::currentLevelNum;
  if (const Mode* mode = CurrentMode()) level = mode->NextLevel(level);
  StartCoroutine(ChangeScene(SceneManager::Get().GetActiveScene().name));
}

// The name is taken by value because the coroutine outlives the caller's expression: a reference
// to a temporary would dangle after the first suspension.
Routine GuiManager::ChangeScene(std::string scene) {
  if (auto* ads = Ads()) ads->HideRecBanner();
  // Leaving from the pause panel goes straight to loading, as GamePaused has already made its ad
  // call. Otherwise an ad is requested and the loading panel stays up for the wait before loading
  // begins.
  if (isPaused_) {
    if (loadingPanel) loadingPanel->SetActive(true);
  } else {
    if (auto* ads = Ads()) ads->DisplayAd(true);
    if (loadingPanel) loadingPanel->SetActive(true);
    for (const double until = ClockStamp(3); !ClockReached(until);) co_await NextFrame();
  }
  auto load = SceneManager::Get().LoadSceneAsync(scene);
  // Holds the new scene back until the load reports 0.9; the loop then keeps running until it is
  // done.
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    if (loadingBar) loadingBar->SetFillAmount(loadingBar->fillAmount() + load->progress());
    if (load->progress() >= 0.9f) load->allowSceneActivation = true;
    co_await NextFrame();
  }
}

void GuiManager::Controls() {
  // A stored value outside the three methods starts the cycle again.
  controlValue_ = controlValue_ >= 2 || controlValue_ < 0 ? 0 : controlValue_ + 1;
  ShowControls();
  // At most one of the two flags is true. Method 0, the buttons, leaves both false.
  VehicleSettings::steerWithWheel = controlValue_ == 1;
  VehicleSettings::steerWithTilt = controlValue_ == 2;
  PlayerPrefs::SetInt(keys::Controls, controlValue_);
}

void GuiManager::OpenSettings() { SettingsScreen::Open(); }

// The settings screen may change the steering method while the level is paused.
void GuiManager::FollowSettings() {
  if (settingsSeen_ == UserSettings::revision()) return;
  settingsSeen_ = UserSettings::revision();
  const int stored = PlayerPrefs::GetInt(keys::Controls);
  // A value that already matches, or lies outside 0 to 2, changes nothing. Only the pictures and
  // the cycle position are updated here.
  if (stored != controlValue_ && stored >= 0 && stored <= 2) {
    controlValue_ = stored;
    ShowControls();
  }
}

void GuiManager::ShowControls() {
  if (controlValue_ < 0 || controlValue_ > 2) return;
  // Sprite of each button per method: the chosen one highlighted, the others plain.
  static constexpr int kSprites[3][3] = {{0, 3, 5}, {1, 2, 5}, {1, 3, 4}};
  for (int i = 0; i < 3; ++i) {
    const int sprite = kSprites[controlValue_][i];
    if (InRange(controls, i) && controls[i] && InRange(controlSprites, sprite)) {
      controls[i]->sprite = controlSprites[sprite];
    }
  }
}

// Steps through the heights and wraps: with three entries, 0, 1, 2, then 0 again. The distance
// list may be shorter; an entry without a distance keeps the previous one.
void GuiManager::ChangeCamera() {
  if (cameraHeights.empty()) return;
  camNum_ += 1;
  if (camNum_ >= static_cast<int>(cameraHeights.size())) camNum_ = 0;
  if (!chaseCamera) return;
  chaseCamera->thirdPersonHeight = cameraHeights[camNum_];
  chaseCamera->topView = camNum_ == topViewCamera;
  if (InRange(cameraDistances, camNum_))
    chaseCamera->thirdPersonDistance = cameraDistances[camNum_];
}

}  // namespace bl
