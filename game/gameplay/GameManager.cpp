/*
 * Sets up the level chosen in the menu, or the testing one, and runs its lesson texts, controls
 * and gear. Awake gathers the scene's levels into tables, and Start picks the mode and hands over
 * to LessonSetUp or DriveSetUp, which switch on the level, place the car and start timed
 * coroutines. Lesson modes use levelBehaviours; other modes use one of two drive tables. Level
 * numbers index these tables from 0, so the tables must be filled before Start.
 */
#include "game/gameplay/GameManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/common/GameClock.h"
#include "game/common/HandOverState.h"
#include "game/common/InRange.h"
#include "game/common/Mode.h"
#include "game/common/ProgressKeys.h"
#include "game/levels/LevelInfo.h"
#include "game/levels/ModeLevels.h"
#include "packages/tween/TweenAnimation.h"
#include "packages/vehicle/ChaseCamera.h"
#include "packages/vehicle/ControlButton.h"
#include "services/Analytics.h"

namespace bl {
namespace {

// Scene references may be left empty; the set-up code goes through here so that a missing object
// is skipped.
void SetActive(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void RestartTween(const Ref<GameObject>& go) {
  if (!go) return;
  if (auto* t = go->GetComponent<TweenAnimation>()) t->Restart();
}

}  // namespace

void LevelBehaviourObjects::Reflect(Reflector& r) {
  r.field("fillerAmount", fillerAmount, Range::Between(0, 1))
      .field("bar", bar)
      .field("fillableBar", fillableBar)
      .field("positionRef", positionRef)
      .field("levelObj", levelObj)
      .field("instructionBox", instructionBox)
      .field("instructionsText", instructionsText)
      .field("instructions", instructions)
      .field("gameplay", gameplay)
      .field("barIconImage", barIconImage)
      .field("barIcon", barIcon)
      .field("showInstructions", showInstructions)
      .field("showHealthBar", showHealthBar);
}

void AdvancedModeBehaviour::Reflect(Reflector& r) {
  r.field("parkingEnv", parkingEnv)
      .field("level", level)
      .field("carPosRef", carPosRef)
      .field("gameplayControls", gameplayControls);
}

void GameManager::Reflect(Reflector& r) {
  r.field("levelBehaviours", levelBehaviours)
      .field("advancedModeBehaviours", advancedModeBehaviours)
      .field("otModeBehaviours", otModeBehaviours)
      .field("gears", gears)
      .field("gearsSprites", gearsSprites)
      .field("cars", cars)
      .field("gearBtn", gearBtn)
      .field("chaseCamera", chaseCamera)
      .field("steering", steering)
      .field("musicSource", musicSource)
      .field("ot_Tut_Image", ot_Tut_Image)
      .field("levels", levels)
      .field("lessonBar", lessonBar)
      .field("lessonFill", lessonFill)
      .field("instructionBox", instructionBox)
      .field("instructionText", instructionText)
      .field("levelControls", levelControls)
      .field("lessonIcon", lessonIcon)
      .field("isTesting", isTesting)
      .field("testingLevelNum", testingLevelNum, Range::Between(0, Mode::kMaxLevels - 1))
      .field("testingCarNum", testingCarNum, Range::Between(0, 1000))
      .field("testingModeName", testingModeName)
      .field("isTutorial", isTutorial);
  r.op("ChangeGear", this, &GameManager::ChangeGear)
      .op("FillTheBar", this, &GameManager::FillTheBar)
      .op("FillTheBar2", this, &GameManager::FillTheBar2)
      .op("SteerRace", this, &GameManager::SteerRace)
      .op("SteerBrake", this, &GameManager::SteerBrake)
      .op("ChangeLevel", this, &GameManager::ChangeLevel);
}

void GameManager::Awake() {
  // The first manager to wake keeps the place; a later one does not replace it.
  if (!instance) instance = this;
  TakeLevels();
}

// Appends one entry for each child with a LevelInfo, in child order, and that order becomes the
// level number. A child without one takes no number: with the first of three lacking it, the
// second becomes level 0. Entries already in the table stay in front.
void GameManager::TakeLevels() {
  if (!levels) return;
  const Mode* mode = ModeCatalogue::Get().Find(levels->mode);
  if (!mode) return;
  for (GameObject* level : levels->gameObject()->children()) {
    auto* info = level->GetComponent<LevelInfo>();
    if (!info) continue;
    if (mode->isLesson()) {
      LevelBehaviourObjects l;
      l.fillerAmount = info->fillerAmount;
      // The bar, box, text, controls and icon are single objects shared by the lessons; only the
      // values from LevelInfo and the level object differ.
      l.bar = lessonBar;
      l.fillableBar = lessonFill;
      l.positionRef = info->start;
      l.levelObj = level;
      l.instructionBox = instructionBox;
      l.instructionsText = instructionText;
      l.instructions = info->instructions;
      l.gameplay = levelControls;
      l.barIconImage = lessonIcon;
      l.barIcon = info->barIcon;
      l.showInstructions = info->showInstructions;
      l.showHealthBar = info->showHealthBar;
      levelBehaviours.push_back(std::move(l));
    } else {
      AdvancedModeBehaviour l;
      l.parkingEnv = info->environment;
      l.level = level;
      l.carPosRef = info->start;
      l.gameplayControls = levelControls;
      DriveTable(*mode).push_back(l);
    }
  }
}

// Returns the table itself, not a copy, because TakeLevels adds to it. Any mode not bound to
// advancedModeBehaviours ends up in otModeBehaviours.
std::vector<AdvancedModeBehaviour>& GameManager::DriveTable(const Mode& mode) {
  if (mode.table == Mode::Table::advancedModeBehaviours) return advancedModeBehaviours;
  return otModeBehaviours;
}

// Testing uses the numbers set on this component; normal play uses those handed over by the menu.
int GameManager::LevelNum() const {
  return isTesting ? testingLevelNum : MenuManagerStatics::currentLevelNum;
}

int GameManager::CarNum() const {
  return isTesting ? testingCarNum : MenuManagerStatics::currentCarNum;
}

const Mode* GameManager::PlayedMode() const {
  // A mode named in either place wins in catalogue order; else the fallback mode.
  return ModeCatalogue::Get().Resolve(MenuManagerStatics::modeLoaded, testingModeName);
}

void GameManager::Start() {
  if (const Mode* mode = PlayedMode()) {
    if (mode->isLesson()) {
      LessonSetUp(*mode);
    } else {
      DriveSetUp(*mode);
    }
  } else {
    Log::Write("GameManager: content/modes.json has no modes");
  }
  // The stored value means "muted": 0, also the value when nothing else was saved, leaves the
  // music on.
  if (musicSource) musicSource->mute = PlayerPrefs::GetInt(keys::Music) != 0;
}

void GameManager::Update() {
  if (Engine::Current().input().GetKeyDown(Key::Space)) FillTheBar();
}

// Switches on one car of the scene and moves it to the level's start. With no start given, the car
// stays where the scene has it. Other cars are not switched off here.
void GameManager::PlaceCar(int car, const Ref<Transform>& at) {
  if (!InRange(cars, car) || !cars[car]) {
    Log::Format("GameManager: no car {} in this scene", car);
    return;
  }
  GameObject* go = cars[car].get();
  go->SetActive(true);
  if (at) {
    go->transform().SetPosition(at->position());
    go->transform().SetRotation(at->rotation());
  }
  // The camera learns its car here, so a failed placement leaves its target as it was.
  if (chaseCamera) chaseCamera->playerCar = go;
}

void GameManager::LessonSetUp(const Mode& mode) {
  const int L = LevelNum();
  // The played mode is resolved separately from the one the level group names, so the table may
  // lack this entry; the set-up then logs it and leaves the scene as it is.
  if (!InRange(levelBehaviours, L)) {
    Log::Format("GameManager: no \"{}\" level {} in this scene", mode.name, L + 1);
    return;
  }
  const LevelBehaviourObjects& level = levelBehaviours[L];
  SetActive(level.levelObj, true);
  PlaceCar(CarNum(), level.positionRef);
  if (level.showInstructions) StartCoroutine(InstructionSequence(L));
  // A test run ends here: it leaves the chained cars alone and sends no launch event.
  if (isTesting) return;
  // Level 5 keeps its chained cars: its story uses them.
  if (L != 4) {
    chain = Engine::Current().world().FindWithTag("ChainedCarParent");
    SetActive(chain, false);
  }
  Analytics::DesignEvent(mode.launchedEvent + std::to_string(L + 1));
}

void GameManager::DriveSetUp(const Mode& mode) {
  const int L = LevelNum();
  auto& table = DriveTable(mode);
  if (!InRange(table, L)) {
    Log::Format("GameManager: no \"{}\" level {} in this scene", mode.name, L + 1);
    return;
  }
  const AdvancedModeBehaviour& level = table[L];
  SetActive(level.parkingEnv, true);
  SetActive(level.level, true);
  PlaceCar(CarNum(), level.carPosRef);
  // The controls are not switched on here; the coroutine does it after a second.
  StartCoroutine(ControlDelay(L));
  if (isTesting) return;
  if (mode.hintPicture && PlayerPrefs::GetInt(keys::ShownTut) == 0) {
    // Stored before the picture appears, so leaving the level during the wait still counts as
    // having shown it.
    PlayerPrefs::SetInt(keys::ShownTut, 1);
    StartCoroutine(HintPicture());
  }
  Analytics::DesignEvent(mode.launchedEvent + std::to_string(L + 1));
}

// Holds the steering while the text is read: the box opens after 1 s and closes 5 s later, so
// controls, bar and steering come at about 6 s. The steps depend on that order, as the player gets
// the steering back last.
Routine GameManager::InstructionSequence(int L) {
  Log::Write("steering false");
  if (steering) steering->SetEnabled(false);
  // The deadline is computed once and then polled each frame, so the wait lets the rest of the
  // game run.
  for (const double until = ClockStamp(1); !ClockReached(until);) co_await NextFrame();
  // This reference is used across the next wait, so levelBehaviours must not grow meanwhile. In
  // this file only TakeLevels adds to it, and that is called from Awake.
  const LevelBehaviourObjects& level = levelBehaviours[L];
  SetActive(level.instructionBox, true);
  if (level.instructionsText) level.instructionsText->SetText(level.instructions);
  for (const double until = ClockStamp(5); !ClockReached(until);) co_await NextFrame();
  SetActive(level.instructionBox, false);
  SetActive(level.gameplay, true);
  if (level.showHealthBar) {
    SetActive(level.bar, true);
    if (level.barIconImage) level.barIconImage->sprite = level.barIcon;
  }
  if (steering) steering->SetEnabled(true);
  Log::Write("steering true");
}

Routine GameManager::ControlDelay(int L) {
  if (steering) steering->SetEnabled(false);
  for (const double until = ClockStamp(1); !ClockReached(until);) co_await NextFrame();
  if (const Mode* mode = PlayedMode()) {
    // The mode and table are looked up afresh after the wait, hence the second range check on the
    // index.
    auto& table = DriveTable(*mode);
    if (InRange(table, L)) SetActive(table[L].gameplayControls, true);
  }
  if (steering) steering->SetEnabled(true);
}

// The picture is up from about 2 s to 6 s after the start of the level.
Routine GameManager::HintPicture() {
  for (const double until = ClockStamp(2); !ClockReached(until);) co_await NextFrame();
  SetActive(ot_Tut_Image, true);
  for (const double until = ClockStamp(4); !ClockReached(until);) co_await NextFrame();
  SetActive(ot_Tut_Image, false);
}

void GameManager::ChangeGear(Scrollbar* gear) {
  if (isTutorial || !gear) return;
  // The bar snaps to the far end: 0.2 becomes 1 and 0.7 becomes 0. The same number picks the
  // sprite for the button.
  const int next = gear->value() < 0.5f ? 1 : 0;
  gear->SetValue(static_cast<float>(next));
  if (gearBtn && InRange(gearsSprites, next)) gearBtn->sprite = gearsSprites[next];
  // Each object flips its own state, so two gear displays alternate only if they start out
  // opposite.
  for (auto& g : gears) {
    if (g) g->SetActive(!g->activeSelf());
  }
}

void GameManager::FillTheBar() {
  if (!InRange(levelBehaviours, testingLevelNum)) return;  // no lesson bar in this mode
  RestartTween(levelBehaviours[testingLevelNum].bar);
  StartCoroutine(AnimateFill(testingLevelNum));
}

// Raises the bar over two seconds by the level's amount. From 0.2 with an amount of 0.25 it passes
// 0.325 after one second and ends at 0.45.
Routine GameManager::AnimateFill(int L) {
  Ref<Image> fill = levelBehaviours[L].fillableBar;
  if (!fill) co_return;
  const float start = fill->fillAmount();
  const float target = start + levelBehaviours[L].fillerAmount;
  float blend = 0;
  while (blend < 1) {
    // Capped at 1 so that a long last frame lands on the target and not beyond it.
    blend = std::min(1.f, blend + Time::deltaTime() / 2);
    // Tested again after each wait, since the image may have gone with its scene in the meantime.
    if (!fill) co_return;
    fill->SetFillAmount(start + (target - start) * blend);
    co_await NextFrame();
  }
}

// Adds the level's amount in one step, without the two-second run of AnimateFill, then restarts
// the bar's tween.
void GameManager::FillTheBar2() {
  const int L = LevelNum();
  if (!InRange(levelBehaviours, L)) return;
  const LevelBehaviourObjects& level = levelBehaviours[L];
  if (level.fillableBar)
    level.fillableBar->SetFillAmount(level.fillableBar->fillAmount() + level.fillerAmount);
  RestartTween(level.bar);
}

void GameManager::SteerRace(ControlButton* gas) {
  if (gas) gas->pressing = true;
}

// Releases the pedal first, then clears the velocity, so the car stops dead and does not coast.
// Only the linear velocity is set here.
void GameManager::SteerBrake(ControlButton* gas) {
  if (gas) gas->pressing = false;
  const int car = MenuManagerStatics::currentCarNum;
  if (!InRange(cars, car) || !cars[car]) return;
  if (auto* body = cars[car]->GetComponent<Rigidbody>()) body->SetVelocity(glm::vec3(0));
}

void GameManager::ChangeLevel() {
  // Steps through the numbers in a ring: 3 becomes 4, and 9 goes back to 0.
  testingLevelNum = testingLevelNum == 9 ? 0 : testingLevelNum + 1;
  SceneManager::Get().LoadScene(SceneManager::Get().GetActiveScene().buildIndex);
}

}  // namespace bl
