#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/input/InputBindings.h"
#include "engine/core/Ref.h"

namespace bl {

class CarController;
class ControlButton;
class Image;
class Rigidbody;
class Scrollbar;
class Text;

// The first play's driving lesson. After an opening instruction it shows one control at a
// time, grown in under a pointer, and waits for the player to press it; each taught button
// calls EnableNextButton with the step to show next (-1 closes). Along the way it holds the
// throttle at a low speed cap and gently stops the car when braking is taught; at the end
// a congratulation picture shows and "Tut" is written, so the lesson never runs again.
// While it runs GameManager's gear button does nothing. Each step also takes the key bound
// to the control it shows (the press goes through that step's pointer, as a tap would), and
// `stepText` says which key or button, by what the player used last.
class Tutorial : public Behaviour {
 public:
  static constexpr float kTutorialMaxSpeed = 20.f;  // km/h while the throttle is held

  Ref<GameObject> CongratsImage;
  Ref<GameObject> gameplay;  // the driving controls
  Ref<Scrollbar> gearBar;
  Ref<ControlButton> gas;
  Ref<CarController> carController;  // unset: the car tagged "Player"
  Ref<GameObject> instructionsPanel;
  Ref<Text> instructionsText;
  std::string instructions;
  std::vector<Ref<Image>> buttons;       // the taught controls, by step
  std::vector<Ref<GameObject>> pointers;  // one per step
  std::vector<Ref<GameObject>> gears;     // entries 0 and 1 are used
  Ref<Text> stepText;                     // what to press for the step shown
  Ref<GameObject> stepPanel;              // behind it, shown while a step is

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

  void ChangeGear(Scrollbar* gear);
  void EnableNextButton(int number);

  bool gasPressed() const { return gasPressed_; }
  bool stopTheCar() const { return stopTheCar_; }
  bool stepPending() const { return calledRoutine_; }
  int shownStep() const { return shown_; }
  // The action whose key takes step n: the kind of its control, else the gear.
  Action StepAction(int n) const;

 private:
  Routine Opening();
  Routine Step(int n, double wait);
  bool Running() const;
  void ShowStepText();

  float carMaxSpeed_ = 0;
  bool gasPressed_ = false;
  bool stopTheCar_ = false;
  bool calledRoutine_ = false;
  int shown_ = -1;  // the step whose control is shown, -1 none
  InputDevice textFor_ = InputDevice::None;
  Ref<Rigidbody> body_;
};

}  // namespace bl
