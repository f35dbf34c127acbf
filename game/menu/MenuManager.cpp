/*
 * Runs the menu scene: switches its panels, shows which levels and cars are open, sells cars and
 * starts the chosen level. ShowLevelScreen stores the mode that CheckLevelsLockStatus and
 * SelectLevel read later, and SelectLevel passes LoadLevel's checks before LoadtheLevel opens the
 * scene named after the mode. The garage turns on displayCarNum, the car on show, which ChangeCar
 * and FollowCarOnShow move and the specs, lock and buying code follow; currentCarNum takes it over
 * only when that car is owned. Coins, owned cars and the music switch live in PlayerPrefs.
 */
#include "game/menu/MenuManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsDisplayHelper.h"
#include "game/common/GameClock.h"
#include "game/common/InRange.h"
#include "game/common/LevelRecord.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/settings/SettingsScreen.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenAnimation.h"
#include "packages/tween/TweenText.h"
#include "services/Analytics.h"
#include "services/Device.h"

namespace bl {
namespace {

// Null when there is no ad helper, so callers test the result and carry on without ads.
AdsDisplayHelper* Ads() { return AdsDisplayHelper::instance.get(); }

// Scene references may be left unset. An empty one is skipped, so a missing panel or mark doesn't
// stop the rest of a screen from switching.
void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

bool IsActive(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

// The entry tween a panel or button carries.
void RestartTweenOn(const Ref<GameObject>& go) {
  if (!go) return;
  if (auto* t = go->GetComponent<TweenAnimation>()) t->Restart();
}

// For an animation with several tweens told apart by id, such as noCashObj, where 0 plays when the
// pop-up starts and 1 when it ends.
void RestartTweenById(const Ref<GameObject>& go, const char* id) {
  if (!go) return;
  if (auto* t = go->GetComponent<TweenAnimation>()) t->RestartById(id);
}

}  // namespace

// ShowSpecs uses these values directly as fill amounts of the spec bars, hence the range from 0 to
// 1.
void specsInfoClass::Reflect(Reflector& r) {
  r.field("speedVal", speedVal, Range::Between(0, 1))
      .field("accelerationVal", accelerationVal, Range::Between(0, 1))
      .field("engineVal", engineVal, Range::Between(0, 1))
      .field("brakesVal", brakesVal, Range::Between(0, 1));
}

void MenuManager::Reflect(Reflector& r) {
  r.field("menuPanel", menuPanel)
      .field("carSelectionPanel", carSelectionPanel)
      .field("quitPanel", quitPanel)
      .field("modesPanel", modesPanel)
      .field("levelsPanel", levelsPanel)
      .field("customizePanel", customizePanel)
      .field("drivingLevels", drivingLevels)
      .field("OT_APLevels", OT_APLevels)
      .field("musicBtn", musicBtn)
      .field("logo", logo)
      .field("musicSource", musicSource)
      .field("settingsTweens", settingsTweens)
      .field("coinsText", coinsText)
      .field("OneShotPlayer", OneShotPlayer)
      .field("BtnPressClip", BtnPressClip)
      .field("DontQuitClip", DontQuitClip)
      .field("DoQuitClip", DoQuitClip)
      .field("drivingModeLocks", drivingModeLocks)
      .field("Ot_APModeLocks", Ot_APModeLocks)
      .field("careerShiners", careerShiners)
      .field("careerHighlighters", careerHighlighters)
      .field("advanceShiners", advanceShiners)
      .field("advanceHighlighters", advanceHighlighters)
      .field("loadingPanel", loadingPanel)
      .field("loadingBar", loadingBar)
      .field("prevCar", prevCar)
      .field("nextCar", nextCar)
      .field("carNameText", carNameText)
      .field("buyCar", buyCar)
      .field("playBtn", playBtn)
      .field("price", price)
      .field("noCashObj", noCashObj)
      .field("noCash", noCash)
      .field("carUnlock", carUnlock)
      .field("carSelectAudioClip", carSelectAudioClip)
      .field("CarUnlockEffect", CarUnlockEffect)
      .field("cars", cars)
      .field("carNames", carNames)
      .field("specs", specs)
      .field("carsPrices", carsPrices, Range::Between(0, 2147483647))
      .field("carsPositions", carsPositions, Range::Between(-100000, 100000))
      .field("displayCarNum", displayCarNum, Range::Between(0, 1000))
      .field("specsInfoClassObj", specsInfoClassObj);
  // Each operation is registered under a string that is separate from the method pointer, so a
  // method can be renamed freely as long as its string stays the same.
  r.op("ShowCarSelection", this, &MenuManager::ShowCarSelection)
      .op("ShowCustomization", this, &MenuManager::ShowCustomization)
      .op("ShowModeScreen", this, &MenuManager::ShowModeScreen)
      .op("ShowLevelScreen", this, &MenuManager::ShowLevelScreen)
      .op("SelectLevel", this, &MenuManager::SelectLevel)
      .op("ShowMenu", this, &MenuManager::ShowMenu)
      .op("ShowQuit", this, &MenuManager::ShowQuit)
      .op("Quit", this, &MenuManager::Quit)
      .op("QuitAd", this, &MenuManager::QuitAd)
      .op("Music", this, &MenuManager::Music)
      .op("ShowSettings", this, &MenuManager::ShowSettings)
      .op("OpenSettings", this, &MenuManager::OpenSettings)
      .op("OpenURL", this, &MenuManager::OpenURL)
      .op("ReplayTweenAnim", this, &MenuManager::ReplayTweenAnim)
      .op("CheckLevelsLockStatus", this, &MenuManager::CheckLevelsLockStatus)
      .op("ChangeCar", this, &MenuManager::ChangeCar)
      .op("BuyCarFunc", this, &MenuManager::BuyCarFunc)
      .op("FreeCoins", this, &MenuManager::FreeCoins)
      .op("SetTempCoins", this, &MenuManager::SetTempCoins)
      .op("SetCoinsText", this, &MenuManager::SetCoinsText)
      .op("CheckCarLockStatus", this, &MenuManager::CheckCarLockStatus);
}

void MenuManager::Awake() {
  // A menu loaded again takes over from the one destroyed with its scene.
  if (!instance) instance = this;
  // A reward paid while the menu is up shows on its labels.
  if (instance.get() == this) CoinsText::current = this;
  // The lists have to be filled before CheckLevelsLockStatus first runs: it loops over the locks,
  // so with an empty list it would set neither locks nor marks.
  CollectLevelMarks(drivingLevels, drivingModeLocks, careerShiners, careerHighlighters);
  CollectLevelMarks(OT_APLevels, Ot_APModeLocks, advanceShiners, advanceHighlighters);
}

void MenuManager::CollectLevelMarks(const Ref<GameObject>& grid, std::vector<Ref<GameObject>>& locks,
                                    std::vector<Ref<GameObject>>& shiners,
                                    std::vector<Ref<GameObject>>& highlighters) {
  // Grids as long as the catalogue: their marks are found by name unless the scene lists them.
  if (!grid || !locks.empty()) return;
  // Each cell adds one entry to all three lists, so index i means the same level in each of them.
  // The cells must therefore stand in level order under the grid.
  for (GameObject* cell : grid->children()) {
    locks.push_back(cell->FindChild("Lock"));
    shiners.push_back(cell->FindChild("Shine"));
    highlighters.push_back(cell->FindChild("Highlight"));
  }
}

void MenuManager::Start() {
  SetCoinsText();
  CheckCarLockStatus(displayCarNum);
  ApplyMusic(PlayerPrefs::GetInt(keys::Music) != 0);
  StartCoroutine(LogoRoutine());
  Analytics::Initialize();
  if (!gameLaunched) {
    // Set before the coroutine starts, not after its wait, so a Start that finds the flag set
    // can't send the launch event a second time.
    gameLaunched = true;
    StartCoroutine(LaunchReport());
  }
}

void MenuManager::Click() { PlayOneShot(BtnPressClip); }

void MenuManager::PlayOneShot(const AudioClip& clip) {
  if (OneShotPlayer && !clip.empty()) OneShotPlayer->PlayOneShot(clip);
}

// The button object stands for music being on, so it is shown exactly when the source is not
// muted.
void MenuManager::ApplyMusic(bool muted) {
  SetActive(musicBtn, !muted);
  if (musicSource) musicSource->mute = muted;
}

Routine MenuManager::LogoRoutine() {
  // Together with the next wait this puts the first replay 7 seconds after Start; later ones
  // follow every 5 seconds.
  co_await Wait(2);
  co_await Wait(5);
  for (;;) {
    if (logo) logo->RestartById("2");
    co_await Wait(5);
  }
}

Routine MenuManager::LaunchReport() {
  for (const double until = ClockStamp(2); !ClockReached(until);) co_await NextFrame();
  Analytics::DesignEvent("Game is Launched");
}

void MenuManager::ShowCarSelection(GameObject* panel) {
  SetActive(carSelectionPanel, true);
  if (panel) panel->SetActive(false);
  RestartTweenOn(carSelectionPanel);
  FollowCarOnShow();
  Click();
}

void MenuManager::ShowCustomization(GameObject* panel) {
  SetActive(customizePanel, true);
  if (panel) panel->SetActive(false);
  RestartTweenOn(customizePanel);
  Click();
}

// The dressing screen pages the same models: back in the garage, its name, bars, price and
// buttons follow the car left on show.
void MenuManager::FollowCarOnShow() {
  const int count = static_cast<int>(cars.size());
  // The recorded car is still visible, so there is nothing to catch up with. Otherwise the first
  // car found switched on becomes displayCarNum: with 5 cars and car 4 on show, prevCar is enabled
  // and nextCar disabled.
  if (InRange(cars, displayCarNum) && IsActive(cars[displayCarNum])) return;
  for (int i = 0; i < count; ++i) {
    if (!cars[i] || !cars[i]->activeSelf()) continue;
    displayCarNum = i;
    if (prevCar) prevCar->interactable = i > 0;
    if (nextCar) nextCar->interactable = i < count - 1;
    if (carNameText && InRange(carNames, i)) carNameText->SetText(carNames[i]);
    StartCoroutine(ShowSpecs());
    // Must come after displayCarNum is set, because CheckCarLockStatus copies that field, not its
    // argument, into currentCarNum.
    CheckCarLockStatus(i);
    return;
  }
}

void MenuManager::ShowModeScreen(GameObject* panel) {
  // The sound is chosen before the panel is hidden, since the panel passed in may be the car
  // selection itself and would then no longer count as active.
  PlayOneShot(IsActive(carSelectionPanel) ? carSelectAudioClip : BtnPressClip);
  if (panel) panel->SetActive(false);
  SetActive(modesPanel, true);
  RestartTweenOn(modesPanel);
}

void MenuManager::ShowLevelScreen(std::string mode) {
  SetActive(levelsPanel, true);
  SetActive(modesPanel, false);
  RestartTweenOn(levelsPanel);
  currentMode_ = std::move(mode);
  // Resolved from the name just stored. A name that resolves to no mode gets the shared grid, and
  // CheckLevelsLockStatus then returns without touching its locks.
  const Mode* shown = ModeCatalogue::Get().Resolve(currentMode_);
  const bool lessons = shown && shown->isLesson();
  SetActive(drivingLevels, lessons);
  SetActive(OT_APLevels, !lessons);
  CheckLevelsLockStatus();
  Click();
}

// Redraws locks and marks from the mode's stored progress u, which is also the index of the newest
// open level. With u = 3, locks 0 to 3 are hidden, locks from 4 on are shown, and the shiner and
// highlighter of level index 3 are lit.
void MenuManager::CheckLevelsLockStatus() {
  const Mode* mode = ModeCatalogue::Get().Resolve(currentMode_);
  if (!mode) return;
  if (mode->isLesson()) {
    const int u = mode->StoredProgress();
    const int marks = static_cast<int>(careerShiners.size());
    for (int i = 0; i < static_cast<int>(drivingModeLocks.size()); ++i) {
      SetActive(drivingModeLocks[i], u < i);
      // Progress equal to the number of marks means there is no next level to point at. With 10
      // marks and u = 10, no index equals u, so the marks of index 9 are kept instead.
      if (u == marks) {
        // Every level done: only the last one keeps its marks.
        for (int j = 0; j < marks; ++j) {
          SetActive(careerShiners[j], j == marks - 1);
          if (InRange(careerHighlighters, j)) SetActive(careerHighlighters[j], j == marks - 1);
        }
      } else if (i == u) {
        // Marks elsewhere stay as the scene has them (hidden).
        if (InRange(careerShiners, i)) SetActive(careerShiners[i], true);
        if (InRange(careerHighlighters, i)) SetActive(careerHighlighters[i], true);
      }
    }
    return;
  }
  // One grid serves both modes, so every mark is set explicitly.
  const int u = mode->StoredProgress();
  const int marks = static_cast<int>(advanceShiners.size());
  for (int i = 0; i < static_cast<int>(Ot_APModeLocks.size()); ++i) {
    SetActive(Ot_APModeLocks[i], u < i);
    if (u == marks) {
      for (int j = 0; j < marks; ++j) {
        SetActive(advanceShiners[j], j == marks - 1);
        if (InRange(advanceHighlighters, j)) SetActive(advanceHighlighters[j], j == marks - 1);
      }
    } else {
      // Set to off as well as on: after a visit to a mode with u = 5, a mode with u = 2 must clear
      // the marks at index 5.
      if (InRange(advanceShiners, i)) SetActive(advanceShiners[i], i == u);
      if (InRange(advanceHighlighters, i)) SetActive(advanceHighlighters[i], i == u);
    }
  }
}

void MenuManager::SelectLevel(int level) {
  // Not chosen on the second level grid: no set flag may send the intro camera elsewhere.
  ClearLevelSetFlags();
  LoadLevel(currentMode_, level);
  Click();
}

// Refuses a request before anything changes, so modeLoaded and currentLevelNum keep their earlier
// values when the index is out of range or the level is locked. Indexes count from 0 while the
// lock message counts from 1.
void MenuManager::LoadLevel(std::string mode, int index) {
  // The index comes from a button's argument in the scene: one that is no level of its mode
  // would start a scene with nothing switched on, and pay coins for a level that is not there.
  const Mode* m = ModeCatalogue::Get().Find(mode);
  // A name that Find doesn't know is bounded by kMaxLevels instead. For a mode of 10 levels,
  // indexes 0 to 9 pass and 10 is refused.
  const int count = m ? m->levelCount() : Mode::kMaxLevels;
  if (index < 0 || index >= count) {
    Log::Format("MenuManager: level index {} is not a level of \"{}\" (limit: from 0 to {})", index, mode, count - 1);
    return;
  }
  // Whatever screen asked: a level its own mode has not opened is not played (its coins and
  // its progress would be earned out of turn).
  if ((m || ModeCatalogue::Get().FindPuzzle(mode)) && !LevelIsOpen(mode, index)) {
    Log::Format("MenuManager: level {} of \"{}\" is locked", index + 1, mode);
    return;
  }
  modeLoaded = mode;
  currentLevelNum = index;
  StartCoroutine(LoadtheLevel(std::move(mode)));
}

// Takes the scene name by value, so the coroutine owns the string through its waits after
// LoadLevel has returned. The loading panel is up before the wait and the load begin, and thus
// covers both.
Routine MenuManager::LoadtheLevel(std::string scene) {
  if (auto* ads = Ads()) ads->DisplayAd(true);
  SetActive(loadingPanel, true);
  for (const double until = ClockStamp(3); !ClockReached(until);) co_await NextFrame();
  auto load = SceneManager::Get().LoadSceneAsync(scene);
  // Activation is held back until progress reaches 0.9. It has to be released inside the loop,
  // because the loop ends only when the load reports done.
  load->allowSceneActivation = false;
  while (!load->isDone()) {
    if (loadingBar) loadingBar->SetFillAmount(loadingBar->fillAmount() + load->progress());
    if (load->progress() >= 0.9f) load->allowSceneActivation = true;
    co_await NextFrame();
  }
}

void MenuManager::ShowMenu(GameObject* panel) {
  // Asked before the panel is hidden: leaving the quit panel plays its own clip, and the panel
  // passed in may be that very one.
  PlayOneShot(IsActive(quitPanel) ? DontQuitClip : BtnPressClip);
  if (panel) panel->SetActive(false);
  SetActive(menuPanel, true);
  // The menu is already active here, and slides in from x = -2000 to its place in 0.6 seconds.
  if (menuPanel) Tween::MoveFrom(menuPanel.get(), {.x = -2000.f, .time = 0.6f});
  if (auto* ads = Ads()) ads->HideRecBanner();
}

void MenuManager::ShowQuit() {
  SetActive(quitPanel, true);
  SetActive(menuPanel, false);
  RestartTweenOn(quitPanel);
  Click();
}

void MenuManager::Quit() { StartCoroutine(QuitRoutine()); }

Routine MenuManager::QuitRoutine() {
  co_await NextFrame();
  PlayOneShot(DoQuitClip);
  // Leaves the quit clip a second to be heard before the application closes.
  co_await Wait(1);
  Device::Quit();
}

void MenuManager::QuitAd() {
  if (auto* ads = Ads()) ads->DisplayAd(false);
}

void MenuManager::Music() {
  // The stored value is 1 for muted and 0 for playing, so a stored 0 means this press mutes. Start
  // reads the same key, which carries the choice over to the next time the menu opens.
  const bool mute = PlayerPrefs::GetInt(keys::Music) == 0;
  PlayerPrefs::SetInt(keys::Music, mute ? 1 : 0);
  ApplyMusic(mute);
  Click();
}

void MenuManager::OpenSettings() { SettingsScreen::Open(); }

void MenuManager::ShowSettings() {
  Click();
  for (auto& t : settingsTweens) {
    if (t) t->Restart();
  }
}

void MenuManager::OpenURL(std::string link) {
  // Only http and https links reach the system opener, and never through a shell.
  Device::OpenURL(link);
  Click();
}

void MenuManager::ReplayTweenAnim(TweenAnimation* tween) { StartCoroutine(ReplayTween(tween)); }

// Holds the tween by Ref instead of the raw pointer, since its object may be destroyed during the
// wait; the test afterwards then skips the restart.
Routine MenuManager::ReplayTween(Ref<TweenAnimation> tween) {
  for (const double until = ClockStamp(3); !ClockReached(until);) co_await NextFrame();
  if (tween) tween->Restart();
}

// The garage.

void MenuManager::SetCoinsText() {
  const std::string coins = std::to_string(PlayerPrefs::GetInt(keys::coins));
  for (auto& label : coinsText) {
    if (label) label->SetText(coins);
  }
}

void MenuManager::SetTempCoins() {
  AddCoins(5000);
  SetCoinsText();
}

// Shows either the play button or the buy button with its price. Car 0 counts as owned without a
// stored key, other cars need a nonzero one, and an index outside the list changes nothing.
// Callers set displayCarNum first and pass the same index.
void MenuManager::CheckCarLockStatus(int car) {
  const int count = static_cast<int>(cars.size());
  bool owned;
  if (car == 0) {
    owned = true;
  } else if (car >= 1 && car < count) {
    owned = PlayerPrefs::GetInt(keys::UnlockedCar(car)) != 0;
  } else {
    return;
  }
  if (owned) {
    // Arms the price tween again for the next locked car.
    animatePrice_ = false;
    SetActive(buyCar, false);
    SetActive(price, false);
    SetActive(playBtn, true);
    // Reached only for an owned car, so paging past locked ones leaves the last owned car as the
    // current one.
    currentCarNum = displayCarNum;
    return;
  }
  SetActive(buyCar, true);
  SetActive(price, true);
  SetActive(playBtn, false);
  if (price && InRange(carsPrices, car)) {
    if (auto* label = price->GetComponentInChildren<Text>(true)) {
      label->SetText(std::to_string(carsPrices[car]));
    }
  }
  RestartTweenOn(buyCar);
  // The price animates when a locked car follows an owned one, not between two locked cars. Going
  // from owned car 0 to locked cars 1 and 2 plays it at car 1 only, while the buy button's tween
  // restarts both times.
  if (!animatePrice_) {
    animatePrice_ = true;
    RestartTweenOn(price);
  }
}

void MenuManager::ChangeCar(int step) {
  const int count = static_cast<int>(cars.size());
  // Puts the outgoing car back at its listed height before it is hidden; x and z stay as they are.
  // This has to happen while displayCarNum still names that car.
  if (InRange(cars, displayCarNum) && cars[displayCarNum] &&
      InRange(carsPositions, displayCarNum)) {
    Transform& t = cars[displayCarNum]->transform();
    glm::vec3 p = t.position();
    p.y = carsPositions[displayCarNum];
    t.SetPosition(p);
  }
  int next = displayCarNum;
  if (step == 1) next += 1;
  if (step == -1) next -= 1;
  // The paging buttons keep the index in range; a call past either end stays put.
  if (next >= 0 && next < count) displayCarNum = next;
  // With 5 cars, car 0 turns prevCar off, car 4 turns nextCar off, and cars 1 to 3 turn both on.
  if (displayCarNum == 0) {
    if (prevCar) prevCar->interactable = false;
  } else if (displayCarNum == count - 1) {
    if (nextCar) nextCar->interactable = false;
  } else {
    if (prevCar) prevCar->interactable = true;
    if (nextCar) nextCar->interactable = true;
  }
  for (int i = 0; i < count; ++i) SetActive(cars[i], i == displayCarNum);
  if (carNameText && InRange(carNames, displayCarNum)) {
    TweenText::To(carNameText.get(), carNames[displayCarNum], 0.5f);
  }
  StartCoroutine(ShowSpecs());
  CheckCarLockStatus(displayCarNum);
  Click();
}

// Eases the spec bars toward the shown car's values for a limited time. The car is looked up again
// each frame, so paging during the run steers the bars to the new car.
Routine MenuManager::ShowSpecs() {
  for (const double until = ClockStamp(1); !ClockReached(until);) {
    if (InRange(specsInfoClassObj, displayCarNum)) {
      const specsInfoClass& s = specsInfoClassObj[displayCarNum];
      const float targets[4] = {s.speedVal, s.accelerationVal, s.engineVal, s.brakesVal};
      // Each frame closes the fraction k of the remaining gap: from 0.2 toward 0.8 with a frame
      // time of 0.05, the bar moves to 0.23. The cap at 1 keeps a very long frame from
      // overshooting the target.
      const float k = std::min(Time::deltaTime(), 1.f);
      for (int i = 0; i < 4 && i < static_cast<int>(specs.size()); ++i) {
        if (!specs[i]) continue;
        const float f = specs[i]->fillAmount();
        specs[i]->SetFillAmount(f + (targets[i] - f) * k);
      }
    }
    co_await NextFrame();
  }
}

void MenuManager::BuyCarFunc() {
  const int n = displayCarNum;
  // Car 0 is free and owned cars are not sold twice.
  if (n <= 0 || n >= static_cast<int>(cars.size()) || !InRange(carsPrices, n)) return;
  if (PlayerPrefs::GetInt(keys::UnlockedCar(n)) != 0) return;
  const int cost = carsPrices[n];
  const int coins = PlayerPrefs::GetInt(keys::coins);
  // Having exactly the price is enough. With 5000 coins and a cost of 3000, the commit stores
  // 2000. The cost is widened to 64 bits before it is negated.
  if (coins >= cost) {
    // The coins and the car in one write: a kill between the two must not take the coins
    // without giving the car.
    const bool saved = PlayerPrefs::Commit({KeyValueStore::Change::Int(keys::coins, CoinsPlus(coins, -int64_t{cost})),
                                            KeyValueStore::Change::Int(keys::UnlockedCar(n), 1)});
    // Runs after the commit because it reads the ownership key back, and only then swaps the buy
    // button for the play button.
    CheckCarLockStatus(n);
    SetCoinsText();
    PlayOneShot(carUnlock);
    if (CarUnlockEffect) CarUnlockEffect->Play();
    if (saved) Analytics::DesignEvent("Car number " + std::to_string(n) + " unlocked");
  } else if (!popingUp_) {
    StartCoroutine(NoCashPopUp());
  }
}

// popingUp_ stays set from the opening tween to the closing one, so further presses on the buy
// button in that time don't stack sounds, vibration and tweens.
Routine MenuManager::NoCashPopUp() {
  popingUp_ = true;
  PlayOneShot(noCash);
  Device::Vibrate();
  RestartTweenById(noCashObj, "0");
  for (const double until = ClockStamp(3); !ClockReached(until);) co_await NextFrame();
  RestartTweenById(noCashObj, "1");
  popingUp_ = false;
}

void MenuManager::FreeCoins() {
  Click();
  Analytics::DesignEvent("Rewarded Video Watched For Free Coins");
  if (auto* ads = Ads()) ads->DisplayRewardedAd();
}

}  // namespace bl
