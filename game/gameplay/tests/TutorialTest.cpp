/*
 * Runs the driving lesson, the steering swap and the trip meter against simulated time and checks
 * what the player would see. The lesson tests build a Tutorial by hand, click its buttons and step
 * the harness clock to just before and just after each expected change. One test lets the
 * autopilot tap through the same lesson. The remaining tests check the wheel and button sets
 * changing sides, in a hand-built scene and in the mode scenes, and how often the distance label
 * is written.
 */
#include "engine/core/PlayerCues.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/common/ProgressKeys.h"
#include "game/gameplay/Kilometers.h"
#include "game/gameplay/SteeringAdjustment.h"
#include "game/gameplay/Tutorial.h"
#include "game/gameplay/tests/ModeSceneFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/testing/GameHarness.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/ControlButton.h"

namespace bl::test {
namespace {

// Holds a hand-wired lesson and small probes that reduce its state to one index, so a test can
// tell which step is on show. `tut` stays null until Build runs, and the probes and Press read
// through it, so Build comes first.
class TutorialTest : public ModeSceneTest {
 protected:
  // The first "Career" level with the lesson: five taught buttons, button i passing i + 1
  // and the last closing, each under its pointer.
  Tutorial* Build() {
    // The car, the game manager and the scene must exist first, since Car(0) is read further down
    // to wire the lesson's car controller.
    BuildModeScene("Career", 0);
    GameObject* go = GameObject::Create("Tutorial");
    tut = go->AddComponent<Tutorial>();
    auto* sound = go->AddComponent<AudioSource>();
    sound->clip = {"tutorial_done", 1.f};
    sound->playOnAwake = false;
    tut->CongratsImage = Child(go, "Congrats", false);
    tut->gameplay = Child(go, "Controls", false);
    // This tween does not start by itself, so finding it playing later means the lesson started
    // it.
    AddTween(tut->gameplay.get(), "0");
    tut->gearBar = Child(go, "GearBar")->AddComponent<Scrollbar>();
    tut->gas = Child(tut->gameplay.get(), "Gas")->AddComponent<ControlButton>();
    tut->carController = Car(0)->GetComponent<CarController>();
    // The finished lesson must hand this value back, which the step-by-step test checks after the
    // cap has been applied.
    tut->carController->maxSpeed = 40;
    tut->instructionsPanel = Child(go, "Panel", false);
    tut->instructionsText = Child(tut->instructionsPanel.get(), "Label")->AddComponent<Text>();
    tut->instructions = "Let's learn to drive";
    for (int i = 0; i < 5; ++i) {
      GameObject* b = Child(tut->gameplay.get(), "Button " + std::to_string(i));
      tut->buttons.push_back(b->AddComponent<Image>());
      auto* click = b->AddComponent<Button>();
      // Clicks reach the lesson by component and method name, as a scene's wiring does. Button 0
      // passes 1, button 3 passes 4 and button 4 passes -1, which ends the lesson.
      click->onClick.push_back({go, "Tutorial", "EnableNextButton", OpArg::Int(i < 4 ? i + 1 : -1)});
      tut->pointers.push_back(Child(go, "Pointer " + std::to_string(i), false));
    }
    tut->gears = {Child(go, "Gear D"), Child(go, "Gear R")};
    return tut;
  }

  // Gives the index of the one button whose Image is enabled, -1 when there is none, and -2 as
  // soon as a second is found. Tests use -2 to see that the buttons are no longer offered one at a
  // time.
  int EnabledButton() const {
    int found = -1;
    for (int i = 0; i < 5; ++i) {
      if (tut->buttons[i]->enabled()) {
        if (found >= 0) return -2;  // more than one
        found = i;
      }
    }
    return found;
  }
  // Gives the lowest pointer that is switched on, or -1 when none is.
  int ShownPointer() const {
    for (int i = 0; i < 5; ++i) {
      if (tut->pointers[i]->activeSelf()) return i;
    }
    return -1;
  }
  // Clicks the Button component directly, without going through touch input, so a press reaches
  // the lesson even if that step's image is not on show.
  void Press(int i) { tut->buttons[i]->gameObject()->GetComponent<Button>()->Click(); }

  Tutorial* tut = nullptr;
};

// Walks the whole lesson on one clock. The panel is up at about 1 s and gone by 6 s, the first
// button shows by 7 s, and presses are taken from about 9 s. Each later step is checked 1.9 s and
// 2.1 s after its press, on both sides of the 2 s delay.
TEST_F(TutorialTest, OpeningThenOneButtonAtATimeInStepOrder) {
  Build();
  h.Frame();
  EXPECT_TRUE(gm->isTutorial);
  // The images were created enabled, so -1 after a single frame means the lesson has already
  // hidden all five.
  EXPECT_EQ(EnabledButton(), -1);
  EXPECT_FALSE(tut->gears[0]->activeSelf());
  EXPECT_TRUE(PlayerCues::current().waiting()) << "the driving is left to the lesson";
  h.RunFor(1);
  EXPECT_TRUE(tut->instructionsPanel->activeSelf());
  EXPECT_EQ(tut->instructionsText->text(), "Let's learn to drive");
  h.RunFor(5);
  EXPECT_FALSE(tut->instructionsPanel->activeSelf());
  EXPECT_FALSE(tut->gameplay->activeSelf());
  h.RunFor(1);
  EXPECT_TRUE(tut->gameplay->activeSelf());
  EXPECT_TRUE(tut->gameplay->GetComponent<TweenAnimation>()->isPlaying());
  EXPECT_EQ(EnabledButton(), 0);
  EXPECT_EQ(ShownPointer(), 0);
  EXPECT_LT(tut->buttons[0]->transform().localScale().x, 0.6f) << "it grows in";
  EXPECT_EQ(tut->gearBar->value(), 0.f) << "the lesson starts in drive";
  EXPECT_TRUE(tut->gears[0]->activeSelf());
  EXPECT_FALSE(tut->gears[1]->activeSelf());
  h.RunFor(0.5);
  EXPECT_NEAR(tut->buttons[0]->transform().localScale().x, 1, 1e-3);
  // Together with the 0.5 s above this is 2.1 s since the button was seen, just past the 2 s
  // during which presses are not yet taken.
  h.RunFor(1.6);
  EXPECT_FALSE(tut->stepPending());
  EXPECT_EQ(PlayerCues::current().pressWanted(), tut->buttons[0]->gameObject());

  // Each press shows the next step 2 s later and takes presses again 2 s after that.
  for (int step = 1; step < 5; ++step) {
    SCOPED_TRACE(step);
    Press(step - 1);
    EXPECT_TRUE(tut->stepPending());
    // The probe passes 4 because that value sets gasPressed at once, so an ignored call shows
    // immediately. Step 4 is left out: its own press has just passed 4, and the flag is rightly
    // set.
    if (step < 4) {
      tut->EnableNextButton(4);
      EXPECT_FALSE(tut->gasPressed()) << "a press while a step is pending is ignored";
    }
    // While a step is pending the cue is empty, so whoever follows it has nothing to press until
    // the next button is ready.
    EXPECT_EQ(PlayerCues::current().pressWanted(), nullptr);
    h.RunFor(1.9);
    EXPECT_EQ(EnabledButton(), step - 1);
    h.RunFor(0.2);
    EXPECT_EQ(EnabledButton(), step);
    EXPECT_EQ(ShownPointer(), step);
    if (step == 1) {
      EXPECT_FALSE(tut->gears[0]->activeSelf());
      EXPECT_EQ(tut->gearBar->value(), 0.f) << "back in drive";
    }
    if (step == 2) {
      EXPECT_TRUE(tut->stopTheCar());
    }
    if (step == 3) {
      EXPECT_FALSE(tut->stopTheCar());
    }
    if (step == 4) {
      EXPECT_TRUE(tut->gasPressed()) << "from the press that passed 4";
      EXPECT_EQ(tut->carController->maxSpeed, Tutorial::kTutorialMaxSpeed);
      EXPECT_TRUE(tut->gas->pressing) << "the throttle is held for the player";
    }
    // Brings the time since the press to 4.1 s, past both 2 s waits, so the next press in the loop
    // is accepted.
    h.RunFor(2);
    EXPECT_FALSE(tut->stepPending());
  }
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Tut), 0);
  // Empties the record so that the exact comparison below sees just what the ending plays.
  ClearPlayed();
  // The closing press lets go of the throttle at once, while the saved flag, the congratulations
  // and the restored top speed follow 2 s later.
  Press(4);
  EXPECT_FALSE(tut->gasPressed());
  EXPECT_FALSE(tut->gas->pressing);
  h.RunFor(1.9);
  EXPECT_FALSE(tut->CongratsImage->activeSelf());
  h.RunFor(0.2);
  EXPECT_EQ(PlayerPrefs::GetInt(keys::Tut), 1) << "written at the last step";
  EXPECT_FALSE(gm->isTutorial);
  EXPECT_FALSE(PlayerCues::current().waiting()) << "the player drives on alone";
  EXPECT_TRUE(tut->CongratsImage->activeSelf());
  EXPECT_FALSE(tut->buttons[4]->enabled());
  EXPECT_FALSE(tut->pointers[4]->activeSelf());
  EXPECT_EQ(tut->carController->maxSpeed, 40.f) << "the car's own top speed is back";
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"tutorial_done"});
  h.RunFor(2);
  EXPECT_FALSE(tut->CongratsImage->activeSelf());
  EXPECT_EQ(EnabledButton(), -2) << "every button is back";
  EXPECT_TRUE(tut->gears[0]->activeSelf());
  Press(0);
  EXPECT_FALSE(tut->stepPending()) << "a finished tutorial ignores presses";
  EXPECT_EQ(PlayerCues::current().pressWanted(), nullptr);
}

// Gear changes through the game manager are refused while isTutorial is set. The same call on the
// same bar moves it from 0 to 1 once the flag is cleared, so the flag alone makes the difference.
TEST_F(TutorialTest, GearButtonIsInertWhileTheLessonRuns) {
  Build();
  h.RunFor(8);
  auto* gear = GameObject::Create("GameGear")->AddComponent<Scrollbar>();
  gm->ChangeGear(gear);
  EXPECT_EQ(gear->value(), 0.f);
  gm->isTutorial = false;
  gm->ChangeGear(gear);
  EXPECT_EQ(gear->value(), 1.f);
}

TEST_F(TutorialTest, ThrottleHeldAtTheCapAndBrakingStopsTheCar) {
  Build();
  // Past the opening and the first button's 2 s wait, which end at about 9 s, so the press below
  // is accepted.
  h.RunFor(9.5);
  Rigidbody* body = Car(0)->GetComponent<Rigidbody>();
  Press(0);
  h.RunFor(4.1);  // step 1: drive
  Press(1);
  h.RunFor(4.1);  // step 2: braking
  // Off the ground, nothing but the lesson slows it.
  body->SetUseGravity(false);
  Car(0)->transform().SetPosition({0, 30, 0});
  body->SetVelocity({0, 0, 10});
  // Starting from 10, the speed must still be above 4 after 0.5 s and below 1 after 3.5 s, which
  // rules out both an instant stop and no braking.
  h.RunFor(0.5);
  EXPECT_GT(glm::length(body->velocity()), 4.f) << "gently";
  h.RunFor(3);
  EXPECT_LT(glm::length(body->velocity()), 1.f) << "the car is brought to a gentle stop";
  Press(2);
  h.RunFor(4.1);
  Press(3);  // passes 4: the throttle is held
  EXPECT_EQ(tut->carController->maxSpeed, Tutorial::kTutorialMaxSpeed);
  // Releases more than once, a frame apart, because a throttle pressed just once by the lesson
  // would stay up after the first release.
  for (int i = 0; i < 3; ++i) {
    tut->gas->Release();  // a finger lifting off the throttle
    h.Frame();
    EXPECT_TRUE(tut->gas->pressing) << "the lesson keeps the throttle held";
  }
}

TEST_F(TutorialTest, NotShownOnceTaught) {
  // Stored before the scene is built, so the lesson finds it from its first frame on.
  PlayerPrefs::SetInt(keys::Tut, 1);
  Build();
  h.Frame();
  EXPECT_TRUE(tut->gameplay->activeSelf()) << "the controls at once";
  EXPECT_FALSE(gm->isTutorial);
  EXPECT_FALSE(PlayerCues::current().waiting());
  // Longer than the 7 s opening, so a lesson that was merely late would have shown itself by now.
  h.RunFor(10);
  EXPECT_FALSE(tut->instructionsPanel->activeSelf());
  EXPECT_EQ(EnabledButton(), -2) << "no button was hidden";
}

TEST_F(TutorialTest, AutopilotTakesTheLessonByTappingWhatThePointersShow) {
  Build();
  // The controls on screen, so the autopilot's taps go through the input as a finger's do.
  tut->gameplay->AddComponent<Canvas>();
  tut->gameplay->AddComponent<CanvasScaler>();
  for (int i = 0; i < 5; ++i) {
    auto* rt = tut->buttons[i]->gameObject()->AddComponent<RectTransform>();
    // Centres run from -400 to 400 in steps of 200 and each button is 120 wide, which leaves gaps
    // of 80, so a tap on one cannot land on its neighbour.
    rt->anchoredPosition = {-400.f + 200.f * i, -250.f};
    rt->sizeDelta = {120, 120};
  }
  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->maxRecoveries = 1000;  // the fixture's car rests on its box: only the taps matter
  // Far beyond the 60 s allowed below, so the drive does not time out before the lesson is done.
  pilot->timeout = 1000;
  pilot->Drive(*Car(0)->GetComponent<CarController>(),
               {RoutePoint{.position = {200, 0, 5}}, RoutePoint{.position = {400, 0, 5}}});
  EXPECT_TRUE(h.RunUntil([&] { return PlayerPrefs::GetInt(keys::Tut) == 1; }, 60));
  EXPECT_FALSE(gm->isTutorial);
  // Presses can be taken at about 9, 13, 17, 21 and 25 s, and the flag is written 2 s after the
  // last, at 27 s. That leaves some 3 s in all for the pilot's reactions.
  EXPECT_LT(Time::time(), 30.) << "each step taken as soon as it is offered";
}

using HudExtrasTest = ModeSceneTest;

// ChangeSteeringDir toggles between the two places and button sets, so two calls return to the
// start. The Leftsteeringfunc and Rightsteeringfunc calls each select a fixed side and also hide
// or show the wheel image.
TEST_F(HudExtrasTest, SteeringWheelSwapsPlacesAndButtonSets) {
  OpenScene("Career");
  BuildGameManager();
  auto* s = GameObject::Create("Adjust")->AddComponent<SteeringAdjustment>();
  s->_steering = GameObject::Create("Wheel")->AddComponent<Image>();
  GameObject* a = GameObject::Create("Left place");
  a->transform().SetPosition({-300, -200, 0});
  GameObject* b = GameObject::Create("Right place");
  b->transform().SetPosition({300, -200, 0});
  s->defaultPos = &a->transform();
  s->Pos2 = &b->transform();
  s->Steering = {GameObject::Create("Wheel set A"), GameObject::Create("Wheel set B")};
  s->Buttons = {GameObject::Create("Buttons A"), GameObject::Create("Buttons B")};
  // Just one button set is on at the start, so each swap can be seen as one going off and the
  // other coming on.
  s->Buttons[1]->SetActive(false);
  h.Frame();
  s->ChangeSteeringDir();
  EXPECT_EQ(s->_steering->transform().position(), b->transform().position());
  EXPECT_TRUE(s->Buttons[1]->activeSelf());
  EXPECT_FALSE(s->Buttons[0]->activeSelf());
  s->ChangeSteeringDir();
  EXPECT_EQ(s->posNum(), 0);
  EXPECT_EQ(s->_steering->transform().position(), a->transform().position());
  EXPECT_TRUE(s->Buttons[0]->activeSelf());
  EXPECT_FALSE(s->Buttons[1]->activeSelf());

  // While the lesson runs it points at this set and holds its pedal: the swap waits.
  gm->isTutorial = true;
  s->ChangeSteeringDir();
  EXPECT_EQ(s->posNum(), 0);
  EXPECT_TRUE(s->Buttons[0]->activeSelf());
  gm->isTutorial = false;

  s->Leftsteeringfunc();
  EXPECT_FALSE(s->_steering->enabled());
  EXPECT_FALSE(s->Steering[0]->activeSelf());
  EXPECT_TRUE(s->Steering[1]->activeSelf());
  EXPECT_TRUE(s->Buttons[1]->activeSelf());
  s->Rightsteeringfunc();
  EXPECT_TRUE(s->_steering->enabled());
  EXPECT_FALSE(s->Steering[1]->activeSelf());
  EXPECT_FALSE(s->Steering[0]->activeSelf()) << "set A is left as it was";
  EXPECT_TRUE(s->Buttons[0]->activeSelf());
  EXPECT_FALSE(s->Buttons[1]->activeSelf());
}

// In every shipped mode scene the top bar's swap button moves the wheel to the far corner
// (its anchor, so on any screen width) with the arrows and pedals, and back; the trip meter runs.
TEST(HudLayoutTest, SwapButtonMovesTheControlsToTheOtherSide) {
  for (const char* mode : {"Career", "Advanced", "One Touch"}) {
    SCOPED_TRACE(mode);
    // A new harness for each mode, so nothing in one scene carries over to the next.
    GameHarness h;
    PlayerPrefs::SetInt(keys::Tut, 1);  // Career's first level: the controls up at once, no lesson
    MenuManagerStatics::modeLoaded = mode;
    MenuManagerStatics::currentLevelNum = 0;
    ASSERT_TRUE(h.LoadScene(mode)) << h.scenes().lastError();
    h.RunFor(3);
    GameObject* swap = h.Find("HUD/Top Bar/Swap Sides");
    ASSERT_NE(swap, nullptr);
    GameObject* controls = h.Find("HUD/Driving Controls");
    ASSERT_NE(controls, nullptr);
    // The wheel moves whether or not it is the steering in use.
    auto* wheel = controls->FindChild("Steering Wheel")->GetComponent<RectTransform>();
    GameObject* right = controls->FindChild("Right-handed");
    GameObject* left = controls->FindChild("Left-handed");
    ASSERT_TRUE(wheel && right && left);
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    EXPECT_EQ(wheel->anchorMin, glm::vec2(0, 0));
    swap->GetComponent<Button>()->Click();
    EXPECT_EQ(wheel->anchorMin, glm::vec2(1, 0));
    // The inset is mirrored along with the anchor: 170 in from the left corner becomes -170 from
    // the right one.
    EXPECT_EQ(wheel->anchoredPosition, glm::vec2(-170, 170));
    EXPECT_TRUE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    swap->GetComponent<Button>()->Click();
    EXPECT_EQ(wheel->anchorMin, glm::vec2(0, 0));
    EXPECT_EQ(wheel->anchoredPosition, glm::vec2(170, 170));
    EXPECT_TRUE(right->activeSelf());
    EXPECT_FALSE(left->activeSelf());
    EXPECT_EQ(h.Find("HUD/Top Bar/Trip/Distance")->GetComponent<Text>()->text(), "1");
  }
  // This test has no fixture, and it set the mode and level by hand, so it clears the shared
  // statics itself.
  ResetStatics();
}

TEST_F(HudExtrasTest, DistanceLabelRefreshesAtItsRate) {
  OpenScene("Career");
  auto* k = GameObject::Create("Distance")->AddComponent<Kilometers>();
  k->distanceMove = GameObject::Create("Label")->AddComponent<Text>();
  k->speed = 2;
  h.Frame();
  EXPECT_EQ(k->distanceMove->text(), "1") << "the first refresh comes at once";
  int writes = 0;
  for (int i = 0; i < 60 * 3; ++i) {
    // Wiping the label before each frame makes every refresh visible, even though the text written
    // is the same. Over 180 frames, or 3 s, two refreshes a second give 6, with one to spare for
    // where the first falls.
    k->distanceMove->SetText("");
    h.Frame();
    if (k->distanceMove->text() == "1") ++writes;
  }
  EXPECT_NEAR(writes, 6, 1) << "twice a second";
}

}  // namespace
}  // namespace bl::test
