/*
 * Teaches the on-screen controls one step at a time, unless the stored flag says the lesson was
 * already taken. Start raises the tutorial flag and Opening shows the instructions, then begins
 * Step 0. A key press in Update or a tap wired in the scene leads to EnableNextButton, which locks
 * out further presses and starts the next Step; Step swaps the visible control and pointer, then
 * unlocks. Step -1 closes the lesson, storing the flag and undoing the speed limit.
 */
#include "game/gameplay/Tutorial.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerCues.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/common/HudTexts.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/GameManager.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenAnimation.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ControlButton.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl {

namespace {

void Show(const Ref<GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Any index outside the list gives null, -1 included, so callers can pass a step number without
// checking it.
template <class T>
T* At(const std::vector<Ref<T>>& list, int i) {
  return i >= 0 && i < static_cast<int>(list.size()) ? list[i].get() : nullptr;
}

// A control's picture and the icons drawn on it come and go together.
void ShowButton(Image* b, bool on) {
  if (!b) return;
  for (Image* i : b->gameObject()->GetComponentsInChildren<Image>(true)) i->SetEnabled(on);
}

void SetTutorial(bool on) {
  if (GameManager* gm = GameManager::instance.get()) gm->isTutorial = on;
}

}  // namespace

void Tutorial::Reflect(Reflector& r) {
  r.field("CongratsImage", CongratsImage)
      .field("gameplay", gameplay)
      .field("gearBar", gearBar)
      .field("gas", gas)
      .field("carController", carController)
      .field("instructionsPanel", instructionsPanel)
      .field("instructionsText", instructionsText)
      .field("instructions", instructions)
      .field("buttons", buttons)
      .field("pointers", pointers)
      .field("gears", gears)
      .field("stepText", stepText)
      .field("stepPanel", stepPanel);
  r.op("ChangeGear", this, &Tutorial::ChangeGear)
      .op("EnableNextButton", this, &Tutorial::EnableNextButton);
}

// The flag lives on GameManager; with no GameManager the lesson counts as not running, and Update
// and EnableNextButton do nothing.
bool Tutorial::Running() const {
  GameManager* gm = GameManager::instance.get();
  return gm && gm->isTutorial;
}

void Tutorial::Start() {
  if (PlayerPrefs::GetInt(keys::Tut) != 0) {
    Show(gameplay, true);
    return;
  }
  SetTutorial(true);
  // Whoever plays for the player leaves the driving to the lesson and presses only what
  // its pointers show, until the lesson is over.
  PlayerCues::current().BeginWait(*this, "lesson");
  for (auto& b : buttons) ShowButton(b.get(), false);
  StartCoroutine(Opening());
  // A mode scene holds every garage car: unset, the lesson is for the one being driven.
  if (!carController) {
    if (GameObject* player = Engine::Current().world().FindWithTag("Player")) {
      carController = player->GetComponentInParent<CarController>();
    }
  }
  if (carController) {
    // Kept so that the closing step can restore it after step 4 has lowered the limit.
    carMaxSpeed_ = carController->maxSpeed;
    body_ = carController->gameObject()->GetComponentInParent<Rigidbody>();
  }
  // The lesson teaches the on-screen buttons.
  VehicleSettings::steerWithWheel = false;
  VehicleSettings::steerWithTilt = false;
}

Routine Tutorial::Opening() {
  for (auto& g : gears) Show(g, false);
  co_await Wait(1);
  Show(instructionsPanel, true);
  if (instructionsText) instructionsText->SetText(instructions);
  co_await Wait(5);
  Show(instructionsPanel, false);
  // Step waits one second, as does the line below, so the first control and the gameplay UI appear
  // at about the same time, some 7 seconds after the start.
  StartCoroutine(Step(0, 1));
  co_await Wait(1);
  Show(gameplay, true);
  if (gameplay) {
    if (auto* t = gameplay->GetComponent<TweenAnimation>()) t->PlayById("0");
  }
  // The lesson starts in drive: in reverse, the first press of the accelerator would back
  // the car off the road before the gear is taught.
  if (gearBar) gearBar->SetValue(0);
  Show(At(gears, 0), true);
  Show(At(gears, 1), false);
}

Action Tutorial::StepAction(int n) const {
  if (Image* b = At(buttons, n)) {
    if (auto* c = b->gameObject()->GetComponent<ControlButton>()) {
      switch (c->kind) {
        case ControlKind::Throttle: return Action::Accelerate;
        case ControlKind::Brake: return Action::Brake;
        case ControlKind::Left: return Action::SteerLeft;
        case ControlKind::Right: return Action::SteerRight;
        case ControlKind::Handbrake: return Action::Handbrake;
      }
    }
  }
  // A step whose button is absent or has no ControlButton is taken as the gear step.
  return Action::Gear;
}

void Tutorial::ShowStepText() {
  Show(stepPanel, shown_ >= 0);
  if (!stepText) return;
  const InputDevice device = Engine::Current().input().lastDevice();
  // Remembering the device lets Update rewrite the text only when the player changes to another
  // one.
  textFor_ = device;
  stepText->SetText(shown_ >= 0 ? HudTexts::LessonStep(StepAction(shown_), device) : std::string());
}

void Tutorial::Update() {
  if (!Running() || shown_ < 0) return;
  const InputState& in = Engine::Current().input();
  if (in.lastDevice() != textFor_) ShowStepText();
  if (calledRoutine_ || !InputBindings::current().Down(in, StepAction(shown_))) return;
  // The key does what a tap on the pointer does, so the scene's wiring decides the next step.
  GameObject* pointer = At(pointers, shown_);
  Button* catcher = pointer && pointer->activeInHierarchy() ? pointer->GetComponentInChildren<Button>() : nullptr;
  if (catcher && catcher->IsInteractable()) {
    catcher->Click();
  } else {
    // Used when the pointer has no button that can be clicked. With five buttons, step 3 leads to
    // 4, and step 4 leads to -1, the end of the lesson.
    EnableNextButton(shown_ + 1 < static_cast<int>(buttons.size()) ? shown_ + 1 : -1);
  }
}

void Tutorial::ChangeGear(Scrollbar* gear) {
  // Flips the bar between its two ends: 0.3 goes to 1, 0.5 or more goes to 0.
  if (gear) gear->SetValue(gear->value() < 0.5f ? 1.f : 0.f);
  Show(At(gears, 1), true);
}

void Tutorial::LateUpdate() {
  // Set again after every Update, so a release handled there cannot let go of the pedal while the
  // lesson holds it.
  if (gasPressed_ && gas) gas->pressing = true;
  if (stopTheCar_ && body_) {
    const glm::vec3 v = body_->velocity();
    // Removes a share of the velocity equal to the frame time: at 0.02 s, 10 becomes 9.8, which
    // leaves a little over a third after one second. The clamp keeps a frame longer than a second
    // from reversing the car.
    body_->SetVelocity(v - v * std::clamp(Time::deltaTime(), 0.f, 1.f));
  }
}

void Tutorial::EnableNextButton(int number) {
  if (!Running() || calledRoutine_) return;
  // Held until Step has finished, so a double tap cannot start two steps at once.
  calledRoutine_ = true;
  PlayerCues::current().ClearPress(*this);
  if (number == 1) {
    Show(At(gears, 0), true);
    Show(At(gears, 1), false);
  }
  if (number == 4) {
    // Takes effect at once, two seconds before Step 4 shows its control, so the car is already
    // pulling away under the lowered limit.
    gasPressed_ = true;
    if (carController) carController->maxSpeed = kTutorialMaxSpeed;
  }
  if (number == -1) {
    gasPressed_ = false;
    // A player closing the lesson on the accelerator key keeps accelerating.
    if (gas) gas->pressing = InputBindings::current().Held(Engine::Current().input(), Action::Accelerate);
    StartCoroutine(Step(-1, 2));
  }
  if (number >= 0) StartCoroutine(Step(number, 2));
}

// Changes the lesson after `wait` seconds and unlocks two seconds later. With the wait of 2 that
// EnableNextButton passes, a new press counts about 4 seconds after the last.
Routine Tutorial::Step(int n, double wait) {
  co_await Wait(wait);
  if (n == -1) {
    ShowButton(At(buttons, 4), false);
    SetTutorial(false);
    Show(At(pointers, 4), false);
    if (carController) carController->maxSpeed = carMaxSpeed_;
    PlayerPrefs::SetInt(keys::Tut, 1);
    shown_ = -1;
    ShowStepText();
    PlayerCues::current().EndWait(*this);
    if (auto* sound = gameObject()->GetComponent<AudioSource>()) sound->Play();
    Show(CongratsImage, true);
  } else {
    for (int i = 0; i < static_cast<int>(buttons.size()); ++i) ShowButton(buttons[i].get(), i == n);
    if (Image* b = At(buttons, n)) {
      // The new control pops in, growing from half to full size in half a second.
      b->transform().SetLocalScale(glm::vec3(0.5f));
      Tween::ScaleTo(b->gameObject(), {.scale = glm::vec3(1), .time = 0.5f, .easetype = Ease::OutQuad});
    }
    for (int i = 0; i < static_cast<int>(pointers.size()); ++i) Show(pointers[i], i == n);
    shown_ = n;
    ShowStepText();
    if (n == 1) {
      Show(At(gears, 0), false);
      if (gearBar) gearBar->SetValue(0);
    } else if (n == 2) {
      // Step 2 releases the accelerator and has LateUpdate slow the car; steps other than 1 and 2
      // end that slowing.
      if (gas) gas->pressing = false;
      stopTheCar_ = true;
    } else {
      stopTheCar_ = false;
    }
  }
  co_await Wait(2);
  // The closing step has stored 1 by now, so this brings back all the controls and takes the
  // congratulations away; during earlier steps the value is still 0.
  if (PlayerPrefs::GetInt(keys::Tut) == 1) {
    Show(At(gears, 0), true);
    for (auto& b : buttons) ShowButton(b.get(), true);
    Show(CongratsImage, false);
  }
  // Unlocking comes before AskPress, since a press answering it while the lock is held would be
  // ignored.
  calledRoutine_ = false;
  // Whoever plays for the player presses what the pointer shows.
  if (n >= 0 && Running()) {
    if (Image* b = At(buttons, n)) PlayerCues::current().AskPress(*this, b->gameObject());
  }
}

}  // namespace bl
