/*
 * Runs the gesture cycle and the ringing phone on a harness that steps time, and reads back the
 * animator's state and the phone's place and visibility. Both fixtures begin with an empty scene.
 * The phone fixture adds a tagged car, an untagged walker and a zone with three hidden children,
 * and its tests call the trigger handler directly instead of moving anything.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/PlayerCues.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/story/PhoneEnabler.h"
#include "game/story/driverAnimation.h"
#include "game/testing/GameHarness.h"
#include "game/testing/TestClips.h"

namespace bl::test {
namespace {

class DriverAndPhoneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Career"));
  }
  GameHarness h;
};

// Builds an object whose Animator has the four states the component asks for by name, each with a
// looping clip.
Animator* Character(const std::string& name) {
  auto* a = GameObject::Create(name)->AddComponent<Animator>();
  for (const char* s : {"idle", "waving", "handsOpen", "veryidle"}) {
    AnimatorState st;
    st.name = s;
    st.clip = TimedClip(std::string("driver_") + s, 2, WrapMode::Loop);
    a->states.push_back(st);
  }
  return a;
}

TEST_F(DriverAndPhoneTest, DriverGesturesTwentySecondsEachRoundAndRound) {
  Animator* a = Character("Driver");
  auto* d = a->gameObject()->AddComponent<driverAnimation>();
  h.Frame();
  std::vector<std::string> seen;
  // Reads the state every 20 s, just after each change: seven readings cover two full rounds and
  // the return to idle.
  for (int i = 0; i < 7; ++i) {
    seen.push_back(a->currentState());
    h.RunFor(20);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"idle", "waving", "handsOpen", "idle", "waving",
                                            "handsOpen", "idle"}));
  // An animation event may slip the very idle pose in; the cycle then goes on from idle,
  // one gesture at a time.
  h.RunFor(5);
  // The loop above ended at 140 s, when waving began, so waving is 5 s old here and its routine
  // still wakes 15 s from now.
  d->PlayAnimVeryIdle();
  EXPECT_EQ(a->currentState(), "veryidle");
  // 16 s goes past the moment the interrupted waving wakes; the 4.1 s after that completes the 20
  // s of veryidle.
  h.RunFor(16);
  EXPECT_EQ(a->currentState(), "veryidle") << "the interrupted gesture does not move on";
  h.RunFor(4.1);
  EXPECT_EQ(a->currentState(), "idle");
  h.RunFor(20);
  EXPECT_EQ(a->currentState(), "waving");

  Time::SetTimeScale(0);
  // 45 s is longer than two holds, so a gesture timed in real time would have moved on.
  h.RunFor(45);
  EXPECT_EQ(a->currentState(), "waving") << "a frozen world holds the gesture";
  Time::SetTimeScale(1);
}

class PhoneTest : public DriverAndPhoneTest {
 protected:
  void SetUp() override {
    DriverAndPhoneTest::SetUp();
    GameObject* car = GameObject::Create("Car");
    car->SetTag("Player");
    carCollider = car->AddComponent<BoxCollider>();
    walker = GameObject::Create("Walker")->AddComponent<BoxCollider>();
    GameObject* go = GameObject::Create("PhoneZone");
    phone = go->AddComponent<PhoneEnabler>();
    phone->Phone = Child(go, "Phone", false);
    phone->CallAttend = Child(go, "Attend", false);
    phone->CallCut = Child(go, "Cut", false);
    // A place away from zero on each axis shows up a tremble that jumps to the origin or loses the
    // depth.
    phone->Phone->transform().SetPosition({100, 50, 7});
    h.Frame();
  }
  // Shown and Hidden each need all three objects to agree, so a half-switched phone fails both.
  bool Shown() const {
    return phone->Phone->activeSelf() && phone->CallAttend->activeSelf() && phone->CallCut->activeSelf();
  }
  bool Hidden() const {
    return !phone->Phone->activeSelf() && !phone->CallAttend->activeSelf() && !phone->CallCut->activeSelf();
  }
  glm::vec3 PhoneAt() const { return phone->Phone->transform().position(); }

  PhoneEnabler* phone = nullptr;
  BoxCollider *carCollider = nullptr, *walker = nullptr;
};

TEST_F(PhoneTest, RingsAndTremblesUntilTakenOrRejected) {
  // Each answer by name rather than through a pointer to member: GCC 12 with ASan and UBSan
  // at -O1 checks a wrong address for the fixture at such a call and stops a correct test.
  for (bool take : {true, false}) {
    SCOPED_TRACE(take ? "taken" : "rejected");
    phone->OnTriggerEnter(*walker);
    EXPECT_TRUE(Hidden()) << "only the player's car rings it";
    // Read afresh in each round, because the phone is not put back: the second round starts where
    // the first one's tremble ended.
    const glm::vec3 before = PhoneAt();
    phone->OnTriggerEnter(*carCollider);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(phone->ringing());
    EXPECT_FLOAT_EQ(phone->amount(), 0.5f);
    EXPECT_EQ(PlayerCues::current().pressWanted(), phone->CallAttend.get());
    h.RunFor(1);
    const glm::vec3 shaken = PhoneAt();
    EXPECT_NE(shaken, before) << "it trembles from where it stood";
    EXPECT_EQ(shaken.z, before.z);
    // One second holds about 100 steps of at most 0.5 on each of two axes. A diagonal step is up
    // to 1.41 times as long, so 1.5 gives a bound of 75.
    EXPECT_LT(glm::length(shaken - before), 0.5f * 100 * 1.5f);

    if (take) {
      phone->AttendCall();
    } else {
      phone->CutCall();
    }
    EXPECT_TRUE(Hidden());
    EXPECT_FALSE(phone->ringing());
    EXPECT_EQ(PlayerCues::current().pressWanted(), nullptr);
    h.RunFor(1);
    EXPECT_EQ(PhoneAt(), shaken) << "it stays where the tremble left it";
  }
}

TEST_F(PhoneTest, ARingWhileRingingAddsATrembleAndOneAnswerEndsBoth) {
  phone->OnTriggerEnter(*carCollider);
  phone->OnTriggerEnter(*carCollider);
  h.RunFor(0.5);
  Time::SetTimeScale(0);
  const glm::vec3 frozen = PhoneAt();
  h.RunFor(1);
  EXPECT_EQ(PhoneAt(), frozen) << "a frozen world holds the tremble";
  Time::SetTimeScale(1);
  // A single answer has to stop both trembles; one left over would move the phone during the
  // second that follows.
  phone->AttendCall();
  const glm::vec3 at = PhoneAt();
  h.RunFor(1);
  EXPECT_EQ(PhoneAt(), at);
}

}  // namespace
}  // namespace bl::test
