/*
 * Drives single escape cars through simulated touches and frames, and checks swiping, crashing,
 * the headlights, the idle hint and the pop-in of the lot. The fixture starts from an empty scene,
 * builds cars and walls in code and feeds one touch event per frame. The cars, the animator and
 * the tests share static counters and flags, which SetUp resets before the harness loads the
 * scene.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/HandOverState.h"
#include "game/common/ProgressKeys.h"
#include "game/escape/CarEscape.h"
#include "game/escape/CarEscapeLevelAnimator.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/testing/GameHarness.h"
#include "packages/tween/Tween.h"

namespace bl::test {
namespace {

class CarEscapeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These are statics and outlive the fixture, so moves or idle time from one test would
    // otherwise count in the next.
    CarEscape::waitTimer = 0;
    CarEscape::moves = 0;
    // Opens the clear-way check, since most tests have no animator that would do it at the end of
    // a pop-in.
    CarEscapeLevelAnimator::throwRay = true;
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Lot"));
  }

  // A car of the lot on lane x (or z), standing, as the lot places it.
  CarEscape* Car(const std::string& name, glm::vec3 at, bool alongX, bool target = false) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    // The box is longest on its local Z; a quarter turn about Y lays that length along world X, to
    // match dirVector.
    if (alongX) go->transform().SetRotation(glm::quat(glm::vec3(0, glm::radians(90.f), 0)));
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {1.8f, 1.3f, 4.2f};
    box->center = {0, 0.85f, 0};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    // A standing car is kinematic; the crash test expects it to be so again after the stop.
    rb->SetKinematic(true);
    go->AddComponent<AudioSource>();
    GameObject* body = Child(go, "Body");
    auto* car = go->AddComponent<CarEscape>();
    car->car = &go->transform();
    car->dirVector = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
    car->target = body;
    car->hitSfx = {"crash", 0.8f};
    car->raycastPos = 0.8f;
    if (target) {
      go->SetTag("Player");
      car->headLights = {Child(go, "Headlight", false)};
    }
    // Run by hand once the fields above are filled in, so that it sees them.
    car->Awake();
    return car;
  }

  GameObject* Wall(const std::string& name, glm::vec3 at, glm::vec3 size) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(at);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    // Raises the box by half its height so that it stands on `at`: a height of 1.2 spans 0 to 1.2.
    box->center = {0, size.y / 2, 0};
    return go;
  }

  // Runs a frame after the event, so a press, a move and a release are seen in three separate
  // frames.
  void Touch(InputEvent::Type type, glm::vec2 at) {
    InputEvent e{type};
    e.position = at;
    h.engine().input().Push(e);
    h.Frame();
  }

  // Press at `from`, move by `by` in one go, release.
  void Swipe(glm::vec2 from, glm::vec2 by) {
    Touch(InputEvent::Type::TouchDown, from);
    Touch(InputEvent::Type::TouchMove, from + by);
    Touch(InputEvent::Type::TouchUp, from + by);
  }

  GameHarness h;
};

// The range is tested on each axis by itself: 40 is not enough and 41 is. (-30, 39) is about 49
// long but stays undecided, as neither axis passes 40. (41, -90) goes forward because the
// horizontal part is looked at first, though the vertical one is larger. An upright swipe also
// sends a car that stands along X.
TEST_F(CarEscapeTest, SwipesAreDecidedStrictlyBeyondTheRangeHorizontalFirst) {
  struct Case {
    glm::vec2 by;
    bool alongX;
    int dir;  // +1 forward, -1 backward, 0 undecided
  } cases[] = {
      {{40, 0}, true, 0},    {{41, 0}, true, 1},   {{-41, 0}, true, -1}, {{0, 41}, false, 1},
      {{0, -41}, false, -1}, {{0, 41}, true, 1},   {{41, -90}, false, 1}, {{-30, 39}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.by.x << ", " << c.by.y);
    // A fresh scene for each case keeps the car of the previous one from taking the same touches.
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Lot"));
    CarEscape* car = Car("Car", {0, 0, 0}, c.alongX);
    car->swipeRange = 40;
    car->go = true;
    Touch(InputEvent::Type::TouchDown, {300, 300});
    Touch(InputEvent::Type::TouchMove, glm::vec2(300, 300) + c.by);
    EXPECT_EQ(car->goUp, c.dir == 1);
    EXPECT_EQ(car->goDown, c.dir == -1);
    EXPECT_EQ(car->stopTouch, c.dir != 0);
    Touch(InputEvent::Type::TouchUp, glm::vec2(300, 300) + c.by);
    EXPECT_FALSE(car->stopTouch) << "lifting the finger ends the swipe";
  }
}

// The second move of the first touch goes far the other way and must neither turn the car nor
// count. Only the new touch sets goUp, which leaves goDown set as well, so the velocity shows
// which flag wins. That makes two moves in all.
TEST_F(CarEscapeTest, OneSwipePerTouchAndForwardWinsOverBackward) {
  CarEscape* car = Car("Car", {0, 0, 0}, true);
  car->go = true;
  Touch(InputEvent::Type::TouchDown, {300, 300});
  Touch(InputEvent::Type::TouchMove, {200, 300});  // backward
  Touch(InputEvent::Type::TouchMove, {500, 300});  // same touch: ignored
  EXPECT_TRUE(car->goDown);
  EXPECT_FALSE(car->goUp);
  Touch(InputEvent::Type::TouchUp, {500, 300});
  EXPECT_LT(car->body()->velocity().x, -1) << "drives backward";
  // A new swipe forward while it drives back: forward wins.
  Swipe({300, 300}, {80, 0});
  EXPECT_TRUE(car->goUp && car->goDown);
  // The flags are set by the touch; one more frame lets the car turn them into velocity.
  h.Frame();
  EXPECT_GT(car->body()->velocity().x, 1);
  EXPECT_EQ(CarEscape::moves, 2);
}

TEST_F(CarEscapeTest, TapSelectsAndACrashStepsBackOneUnitAndStops) {
  CarEscape* car = Car("Car", {0, 0, 0}, true);
  car->collisionEffect = "escape/CrashEffect";
  car->effectLifetime = 0.5f;
  Wall("Wall", {6, 0, 0}, {0.6f, 1.2f, 3});
  car->OnTapped({});
  EXPECT_TRUE(car->go);
  // Empties the list of played clips so that the later check sees just the crash.
  ClearPlayed();
  Swipe({300, 300}, {60, 0});
  ASSERT_TRUE(h.RunUntil([&] { return !car->go; }, 3.0)) << "never met the wall";
  // Its front met the wall's face at 5.7 m (centre 3.6); then one unit back.
  const float x = car->transform().position().x;
  // The centre is 3.6 at contact because half the car's length is 2.1 and 5.7 - 2.1 = 3.6; one
  // unit back leaves it near 2.6.
  EXPECT_NEAR(x, 3.6f - 1.f, 0.2f);
  EXPECT_TRUE(car->body()->isKinematic());
  EXPECT_FALSE(car->goUp || car->goDown);
  EXPECT_EQ(glm::length(car->body()->velocity()), 0.f);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"crash"});
  EXPECT_GT(Tween::Count(car->target.get()), 0) << "the body shakes";
  GameObject* effect = h.Find("Crash Effect");
  ASSERT_NE(effect, nullptr) << "the crash spawns its effect";
  EXPECT_NEAR(effect->transform().position().y, 0.5f + 0.85f, 0.7f) << "at the contact, raised";
  // One second is twice the effect's lifetime of 0.5 s, and also long enough to show any drift of
  // the stopped car.
  h.RunFor(1.0);
  EXPECT_EQ(h.Find("Crash Effect"), nullptr) << "and takes it away again";
  EXPECT_NEAR(car->transform().position().x, x, 1e-3f) << "it stays put once stopped";
}

// The front of A is at 2.1 and the rear of B at 4.1 - 2.1 = 2.0, so they overlap by 0.1. No swipe
// is made: selecting the car is enough for the contact to count as a crash.
TEST_F(CarEscapeTest, ASelectedCarAlreadyTouchingSomethingCrashesWithoutMoving) {
  CarEscape* a = Car("A", {0, 0, 0}, true);
  Car("B", {4.1f, 0, 0}, true);  // overlapping a's front by a little
  a->go = true;
  ClearPlayed();
  ASSERT_TRUE(h.RunUntil([&] { return !a->go; }, 1.0));
  // The contact may nudge it out of the overlap, but it neither drives nor steps a unit.
  EXPECT_NEAR(a->transform().position().x, 0.f, 0.15f);
  EXPECT_EQ(PlayedClips(), std::vector<std::string>{"crash"});
}

TEST_F(CarEscapeTest, HeadlightsComeOnWhenTheWayIsClearButNotDuringThePopIn) {
  // The marker beyond the exit is a trigger, as the lot has it.
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Path Enabler", "position": [10, 0, 0],
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [0.5, 3, 2]}]}]})", "Lot"));
  CarEscape* target = Car("Target", {0, 0, 0}, true, true);
  // Standing across the row, it covers x from 5.1 to 6.9, between the target and the marker at 10.
  CarEscape* blocker = Car("Blocker", {6, 0, 0}, false);
  CarEscapeLevelAnimator::throwRay = false;
  // Half a second with the flag off, and the check must not have run. The blocker is there too, so
  // the later steps tell the two causes apart.
  h.RunFor(0.5);
  EXPECT_FALSE(target->headLights[0]->activeSelf());
  CarEscapeLevelAnimator::throwRay = true;
  h.RunFor(0.2);
  EXPECT_FALSE(target->headLights[0]->activeSelf()) << "another car is in the way";
  // With the car gone only the trigger is left ahead, and it must not count as an obstacle.
  h.world().Destroy(blocker->gameObject());
  h.RunFor(0.2);
  EXPECT_TRUE(target->headLights[0]->activeSelf());
}

// The two first runs end at 9.8 s and 10.2 s, on either side of the ten-second mark.
TEST_F(CarEscapeTest, IdleHintBouncesTheTargetEveryTenSecondsUnlessAFingerRests) {
  CarEscape* target = Car("Target", {0, 0, 0}, true, true);
  h.RunFor(9.8);
  EXPECT_EQ(Tween::Count(target->gameObject()), 0);
  h.RunFor(0.4);
  EXPECT_EQ(Tween::Count(target->gameObject()), 1) << "the first bounce at 10 s";
  h.RunFor(1.2);
  // A finger resting on the screen keeps the hint away.
  target->go = true;
  Touch(InputEvent::Type::TouchDown, {100, 100});
  // Longer than a full idle period, so a bounce would be due if the resting finger did not hold
  // the timer back.
  h.RunFor(12);
  EXPECT_EQ(Tween::Count(target->gameObject()), 0);
  EXPECT_LT(CarEscape::waitTimer, 1.f);
}

TEST_F(CarEscapeTest, PopInScalesPropsInOrderThenEnablesTheRayAndShowsThePointerOnce) {
  GameObject* a = Child(nullptr, "A");
  GameObject* b = Child(nullptr, "B");
  // A scale other than 1 shows that the pop-in returns a prop to its own size.
  b->transform().SetLocalScale(glm::vec3(2));
  GameObject* pointer = Child(nullptr, "Pointer", false);
  GameObject* lot = GameObject::Create("Lot", nullptr);
  // Kept inactive while the fields are filled in, so the animator wakes with its props and pointer
  // in place.
  lot->SetActive(false);
  auto* anim = lot->AddComponent<CarEscapeLevelAnimator>();
  anim->props = {&a->transform(), &b->transform()};
  anim->infoPointer = pointer;
  lot->SetActive(true);
  EXPECT_EQ(a->transform().localScale(), glm::vec3(0));
  EXPECT_FALSE(CarEscapeLevelAnimator::throwRay);
  // Two props: the ray starts 0.5 + 0.05 x 2 + 1 s after creation.
  h.RunFor(1.55);
  EXPECT_FALSE(CarEscapeLevelAnimator::throwRay);
  EXPECT_NEAR(b->transform().localScale().x, 2.f, 1e-3f);
  // Moves the clock from 1.55 s to 1.65 s, across the expected start at 1.6 s.
  h.RunFor(0.1);
  EXPECT_TRUE(CarEscapeLevelAnimator::throwRay);
  EXPECT_TRUE(pointer->activeSelf());
  EXPECT_EQ(PlayerPrefs::GetInt(keys::TutorialEP), 1);
  // The pointer came on at about 1.6 s and stays for 2.4 s, so it is gone at 4.0 s; this reads it
  // at 4.15 s.
  h.RunFor(2.5);
  EXPECT_FALSE(pointer->activeSelf());
  anim->AnimateLevel();
  h.RunFor(2);
  EXPECT_FALSE(pointer->activeSelf()) << "once per installation";
}

}  // namespace
}  // namespace bl::test
