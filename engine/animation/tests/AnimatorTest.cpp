/*
 * Checks the Animator's states: playing and cross-fading by name, following on to the next state,
 * enabling, and errors in content. Each test loads a one-object scene with a Meter and an Animator
 * described in JSON, advances frames and reads the Meter's level or the object's rotation. The
 * fixture writes three clips up front, so the states can refer to them by name.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/GameObject.h"

namespace bl::test {
namespace {

class AnimatorTest : public AnimationFixture {
 protected:
  void SetUp() override {
    // Has to run first, because it creates the folder the clips are written to.
    AnimationFixture::SetUp();
    // "idle" holds the level at 0 and "wave" at 1, so during a fade the level shows the share of
    // "wave".
    WriteClip("idle", R"({"wrapMode": "Loop", "length": 1, "tracks": [{"property": "level",
      "keys": [{"time": 0, "value": 0}]}]})");
    WriteClip("wave", R"({"wrapMode": "Loop", "length": 1, "tracks": [{"property": "level",
      "keys": [{"time": 0, "value": 1}]}]})");
    // Turns 90 degrees in 1 s, so 45 degrees means clip time 0.5.
    WriteClip("open", R"({"tracks": [{"property": "localEulerAngles",
      "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]})");
  }
  // Takes the Animator's JSON and wraps it in a scene. It also points go and meter at the newly
  // loaded object, so they are null until the first call.
  Animator* Load(const std::string& animator) {
    std::string json = R"({"objects": [{"name": "Driver", "components": [{"type": "Meter"},
      )" + animator + "]}]}";
    EXPECT_TRUE(h.LoadSceneJson(json)) << h.scenes().lastError();
    go = h.Find("Driver");
    meter = go->GetComponent<Meter>();
    return go->GetComponent<Animator>();
  }
  GameObject* go = nullptr;
  Meter* meter = nullptr;
};

TEST_F(AnimatorTest, StatesPlayAndCrossFadeByName) {
  Animator* a = Load(R"({"type": "Animator", "defaultState": "idle", "states": [
    {"name": "idle", "clip": "idle"}, {"name": "waving", "clip": "wave"}]})");
  EXPECT_EQ(a->currentState(), "idle");
  h.Frame();
  EXPECT_FLOAT_EQ(meter->level, 0.f);
  EXPECT_TRUE(a->Play("waving"));
  h.Frame();
  EXPECT_FLOAT_EQ(meter->level, 1.f);

  EXPECT_TRUE(a->CrossFade("idle", 0.1f));
  EXPECT_TRUE(a->IsInTransition());
  // The fade lasts 6 frames at 60 per second: 3 land inside it, and 4 more go past its end.
  h.RunFrames(3);
  EXPECT_GT(meter->level, 0.f);
  EXPECT_LT(meter->level, 1.f);
  h.RunFrames(4);
  EXPECT_FALSE(a->IsInTransition()) << "the cross-fade ends";
  EXPECT_EQ(a->currentState(), "idle") << "on the new state";
  EXPECT_FLOAT_EQ(meter->level, 0.f);
  // An unknown name is refused and leaves the current state alone.
  EXPECT_FALSE(a->Play("dancing"));
  EXPECT_EQ(a->currentState(), "idle");
}

TEST_F(AnimatorTest, TheEnabledFlagStartsAndStopsIt) {
  // No default state is given, so the first in the list starts once the animator is enabled.
  Animator* a = Load(R"({"type": "Animator", "enabled": false,
    "states": [{"name": "lift", "clip": "open"}]})");
  h.RunFor(0.5);
  EXPECT_EQ(a->currentState(), "") << "a disabled animator plays nothing";
  EXPECT_FLOAT_EQ(go->transform().localEulerAngles().y, 0.f);
  a->SetEnabled(true);
  h.RunFor(0.5);
  EXPECT_NEAR(go->transform().localEulerAngles().y, 45.f, 0.1f);
  a->SetEnabled(false);
  h.RunFor(0.5);
  EXPECT_NEAR(go->transform().localEulerAngles().y, 45.f, 0.1f) << "stops where it is";
  a->SetEnabled(true);
  // Two seconds outrun the one-second clip, so the checks see the held end and not a pose on the
  // way.
  h.RunFor(2);
  EXPECT_NEAR(go->transform().localEulerAngles().y, 90.f, 0.1f) << "and holds the end pose";
  EXPECT_FALSE(a->isPlaying());
  EXPECT_FLOAT_EQ(a->normalizedTime(), 1.f);
}

TEST_F(AnimatorTest, StateSpeedsAndFollowUps) {
  Animator* a = Load(R"({"type": "Animator", "states": [
    {"name": "close", "clip": "open", "speed": -2},
    {"name": "open", "clip": "open", "next": "waving", "transition": 0.2},
    {"name": "waving", "clip": "wave"}]})");
  h.RunFor(0.25);
  EXPECT_NEAR(go->transform().localEulerAngles().y, 45.f, 0.1f)
      << "backwards from the end at twice the speed";
  a->Play("open");
  // The clip ends after 1 s, so this falls inside the 0.2 s transition, where the new state
  // already counts as the current one. A further 0.3 s takes it past the end of the fade.
  h.RunFor(1.1);
  EXPECT_EQ(a->currentState(), "waving") << "an ended state moves on to its next";
  h.RunFor(0.3);
  EXPECT_FALSE(a->IsInTransition());
  EXPECT_FLOAT_EQ(meter->level, 1.f);
}

// The scenes use clips that exist except in the last one, so the first two can fail only on the
// state names.
TEST_F(AnimatorTest, ContentErrorsInStates) {
  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Animator",
    "defaultState": "run", "states": [{"name": "idle", "clip": "idle"}]}]}]})"));
  EXPECT_NE(h.scenes().lastError().find("the default state \"run\" is not a state"),
            std::string::npos);
  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Animator",
    "states": [{"name": "idle", "clip": "idle", "next": "walk"}]}]}]})"));
  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "A", "components": [{"type": "Animator",
    "states": [{"name": "idle", "clip": "nope"}]}]}]})"));
}

}  // namespace
}  // namespace bl::test
