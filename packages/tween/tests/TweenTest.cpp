/*
 * Exercises tweens made in code through the Tween functions: easing and timing, loops,
 * replacement, pausing, stopping and completion calls. Tests create objects directly in the
 * harness world, start tweens on them, step frames and compare the transform, the Gauge or
 * counters set by callbacks. Sixty frames make one second, so frame counts can pin down the exact
 * frame on which a tween ends or hands over.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/UserSettings.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "packages/tween/Tween.h"
#include "packages/tween/TweenComponents.h"
#include "packages/tween/tests/TweenTestComponents.h"

namespace bl::test {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  // Gauge comes from the test components and gives the colour and completion tests something to
  // write to and call.
  void SetUp() override {
    RegisterTweenComponents();
    RegisterTweenTestComponents();
  }
  Harness h;
};

// Compares axis by axis with a tolerance, which callers widen for angles that have been through a
// quaternion.
void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(TweenTest, MoveToFollowsItsEaseAndLandsOnTime) {
  GameObject* go = GameObject::Create("Box");
  int done = 0;
  Tween::MoveTo(go, {.position = glm::vec3(10, 0, 0),
                     .time = 1.f,
                     .easetype = Ease::Linear,
                     .oncompleteAction = [&] { ++done; }});
  h.RunFrames(30);
  EXPECT_NEAR(go->transform().position().x, 5.f, 1e-3f);
  // Frame 59 of 60: the callback must not have run yet, and the single frame after this must both
  // land the box and complete the tween.
  h.RunFrames(29);
  EXPECT_EQ(done, 0);
  h.Frame();
  ExpectVec(go->transform().position(), {10, 0, 0});
  EXPECT_EQ(done, 1) << "completes on the frame its time runs out";
  EXPECT_EQ(Tween::Count(go), 0);

  // The default ease is easeOutExpo: most of the way there by the half.
  GameObject* b = GameObject::Create("B");
  Tween::MoveTo(b, glm::vec3(0, 0, 10), 1.f);
  h.RunFrames(30);
  // The expected value comes from EaseValue itself, so this checks which ease is the default and
  // not the shape of the curve.
  EXPECT_NEAR(b->transform().position().z, 10.f * EaseValue(Ease::OutExpo, 0.5f), 1e-2f);
}

TEST_F(TweenTest, PingPongGoesThereAndBackForEver) {
  GameObject* go = GameObject::Create("Pulse");
  Tween::ScaleTo(go, {.scale = glm::vec3(2),
                      .time = 0.5f,
                      .easetype = Ease::Linear,
                      .looptype = LoopType::pingPong});
  // Pairs of absolute frame and expected scale. A leg takes 30 frames, so 15 is halfway out, 45
  // halfway back and 60 home again; 600 is the tenth return.
  const std::pair<int, float> samples[] = {{15, 1.5f}, {30, 2.f},  {45, 1.5f}, {60, 1.f},
                                           {90, 2.f},  {120, 1.f}, {600, 1.f}};
  int frame = 0;
  for (auto [at, scale] : samples) {
    // Only the difference is run, so the samples must stay in rising order.
    h.RunFrames(at - frame);
    frame = at;
    EXPECT_NEAR(go->transform().localScale().x, scale, 1e-3f) << "frame " << at;
  }
  EXPECT_EQ(Tween::Count(go), 1) << "still running";

  GameObject* loop = GameObject::Create("Loop");
  Tween::MoveBy(loop, {.amount = glm::vec3(0, 4, 0),
                       .time = 1.f,
                       .easetype = Ease::Linear,
                       .looptype = LoopType::loop});
  // 1.5 s is halfway through the second loop. Restarting from the original start gives 2; carrying
  // on from the end of the first loop would give 6.
  h.RunFrames(90);
  EXPECT_NEAR(loop->transform().position().y, 2.f, 1e-3f) << "a plain loop restarts from its start";
}

TEST_F(TweenTest, ATweenEndsWithItsObject) {
  GameObject* go = GameObject::Create("Doomed");
  int done = 0, updates = 0;
  Tween::MoveTo(go, {.position = glm::vec3(5), .time = 1.f, .oncompleteAction = [&] { ++done; }});
  Tween::ValueTo(go, {.from = 0, .to = 1, .time = 1.f, .onupdate = [&](float) { ++updates; }});
  h.RunFrames(10);
  // Taken before the object is destroyed, so a single late update would break the comparison
  // below.
  int seen = updates;
  h.world().Destroy(go);
  // Two seconds, well past the end of both 1 s tweens, so a late completion would be caught.
  h.RunFrames(120);
  EXPECT_EQ(done, 0) << "no completion for a tween whose object went";
  EXPECT_EQ(updates, seen) << "nothing is written once the object is on its way out";
  EXPECT_EQ(Tween::Count(go), 0);
}

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOne) {
  GameObject* go = GameObject::Create("Panel");
  TweenHandle first = Tween::ScaleTo(go, glm::vec3(3), 1.f);
  TweenHandle punch = Tween::PunchPosition(go, glm::vec3(1, 0, 0), 2.f);
  h.RunFrames(10);
  // The 0.25 s delay is 15 frames: the check after 5 frames falls inside it and the one after 20
  // falls beyond it.
  TweenHandle second = Tween::ScaleTo(go, {.scale = glm::vec3(0), .time = 0.5f, .delay = 0.25f});
  h.RunFrames(5);
  EXPECT_TRUE(Tween::IsRunning(first)) << "a delayed tween takes over only when it starts";
  h.RunFrames(15);
  // Only 30 of the first tween's 60 frames have passed, so it can have ended only by being
  // replaced.
  EXPECT_FALSE(Tween::IsRunning(first));
  EXPECT_TRUE(Tween::IsRunning(second));
  EXPECT_TRUE(Tween::IsRunning(punch)) << "another kind keeps running";
  h.RunFor(1);
  ExpectVec(go->transform().localScale(), glm::vec3(0));
}

TEST_F(TweenTest, PunchAndShakeSettleBackWhereTheyBegan) {
  GameObject* go = GameObject::Create("Bar");
  // A pose away from the defaults, so settling at zero, at unit scale or at no rotation would fail
  // the checks at the end.
  go->transform().SetLocalScale(glm::vec3(2));
  go->transform().SetPosition({1, 2, 3});
  go->transform().SetLocalEulerAngles({0, 30, 0});
  Tween::PunchScale(go, glm::vec3(0.3f), 1.f);
  Tween::ShakePosition(go, {.amount = glm::vec3(0.5f), .time = 0.8f});
  Tween::PunchRotation(go, {.amount = glm::vec3(0, 0, 20), .time = 0.6f, .easetype = Ease::Linear});
  float maxScale = 0, maxOff = 0;
  // 40 frames, about 0.67 s, watch for the peaks while the punch and the shake are both still
  // running.
  for (int i = 0; i < 40; ++i) {
    h.Frame();
    maxScale = std::max(maxScale, go->transform().localScale().x);
    maxOff = std::max(maxOff, glm::length(go->transform().position() - glm::vec3(1, 2, 3)));
  }
  EXPECT_GT(maxScale, 2.2f) << "the punch swings out by about its amount";
  // The full amount reaches 2 + 0.3 = 2.3; the two bounds leave some room around it.
  EXPECT_LT(maxScale, 2.36f);
  EXPECT_GT(maxOff, 0.05f) << "the shake moves";
  // Each axis jitters on its own by up to 0.5, so the furthest point is a corner of the cube,
  // about 0.87 away.
  EXPECT_LE(maxOff, 0.5f * std::sqrt(3.f) + 1e-4f) << "within its amount";
  h.RunFor(1);
  ExpectVec(go->transform().localScale(), glm::vec3(2));
  ExpectVec(go->transform().position(), {1, 2, 3});
  ExpectVec(go->transform().localEulerAngles(), {0, 30, 0}, 1e-2f);
}

TEST_F(TweenTest, WithReducedMotionAShakeKeepsItsTimeButStaysStill) {
  // A copy, so changes take effect only through SetCurrent; the end of the test clears the flag
  // the same way.
  UserSettings s = UserSettings::Current();
  s.reducedMotion = true;
  UserSettings::SetCurrent(s);
  GameObject* go = GameObject::Create("Car Body");
  go->transform().SetPosition({1, 2, 3});
  bool done = false;
  Tween::ShakePosition(go, {.amount = glm::vec3(0.5f), .time = 0.5f, .oncompleteAction = [&] { done = true; }});
  // 20 frames are a third of a second, inside the 0.5 s shake, so stillness is checked while it
  // runs and not after it has ended.
  for (int i = 0; i < 20; ++i) {
    h.Frame();
    ExpectVec(go->transform().position(), {1, 2, 3});
  }
  EXPECT_TRUE(h.RunUntil([&] { return done; }, 1)) << "what waits for the shake still hears it end";
  s.reducedMotion = false;
  UserSettings::SetCurrent(s);
}

TEST_F(TweenTest, MoveFromJumpsAtOnceAndMovesOnlyTheNamedAxis) {
  GameObject* go = GameObject::Create("Menu");
  go->transform().SetPosition({100, 50, 0});
  // The start is written during this call: the next check runs before a single frame has passed.
  Tween::MoveFrom(go, {.x = -2000.f, .time = 0.6f, .delay = 0.5f});
  EXPECT_FLOAT_EQ(go->transform().position().x, -2000.f) << "in place before the delay";
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(go->transform().position().x, -2000.f);
  go->transform().SetPosition({-2000, 70, 0});  // something else moves y meanwhile
  h.RunFor(1);
  // x returns to the 100 it had before the call, while y keeps the 70 set during the delay,
  // because only x was named.
  ExpectVec(go->transform().position(), {100, 70, 0});
}

TEST_F(TweenTest, ColourAndFadeWriteEveryColouredComponent) {
  GameObject* go = GameObject::Create("Sign");
  GameObject* child = GameObject::Create("Lamp", go);
  auto* g1 = go->AddComponent<Gauge>();
  auto* g2 = child->AddComponent<Gauge>();
  // Starts apart from its parent's tint, so both Gauges ending green shows that the child was
  // really written.
  g2->tint = Color(1, 0, 0, 1);
  Tween::ColorTo(go, Color(0, 1, 0, 1), 0.5f);
  h.RunFor(0.6);
  EXPECT_EQ(g1->tint, Color(0, 1, 0, 1));
  EXPECT_EQ(g2->tint, Color(0, 1, 0, 1));

  // Both tints have an alpha of 1 at this point, so a child wrongly included would end at 0.
  Tween::FadeTo(go, {.alpha = 0.f, .time = 0.5f, .includechildren = false});
  h.RunFor(0.6);
  EXPECT_EQ(g1->tint, Color(0, 1, 0, 0)) << "only the alpha moves";
  EXPECT_EQ(g2->tint.a, 1.f) << "children left out";
}

TEST_F(TweenTest, TimeScaleInactivityAndCompletionCalls) {
  GameObject* a = GameObject::Create("Game");
  GameObject* b = GameObject::Create("Real");
  GameObject* c = GameObject::Create("Hidden");
  auto* target = GameObject::Create("Listener")->AddComponent<Gauge>();
  // The completion call is plain data: a target object, an operation name and an argument, carried
  // out when the tween ends.
  TweenArgs args{.position = glm::vec3(1, 0, 0), .time = 0.5f, .easetype = Ease::Linear};
  args.oncomplete.target = target->gameObject();
  args.oncomplete.op = "Note";
  args.oncomplete.arg = OpArg::String("done");
  Tween::MoveTo(a, args);
  Tween::MoveTo(b, {.position = glm::vec3(1, 0, 0), .time = 0.5f, .ignoretimescale = true});
  Tween::MoveTo(c, glm::vec3(1, 0, 0), 0.5f);
  // Made inactive before any frame runs, so its tween must not advance at all until the object is
  // active again.
  c->SetActive(false);
  Time::SetTimeScale(0);
  h.RunFor(1);
  EXPECT_EQ(a->transform().position().x, 0.f) << "game time stands still";
  EXPECT_EQ(b->transform().position().x, 1.f) << "real time runs on";
  Time::SetTimeScale(1);
  // A second of game time is twice what the 0.5 s tweens need, so the one that has not moved is
  // held by its inactive object and not by the clock.
  h.RunFor(1);
  EXPECT_EQ(a->transform().position().x, 1.f);
  EXPECT_EQ(target->lastArg, "done") << "the completion call reaches its operation";
  EXPECT_EQ(c->transform().position().x, 0.f) << "an inactive object's tween waits";
  c->SetActive(true);
  h.RunFor(0.6);
  EXPECT_EQ(c->transform().position().x, 1.f);

  std::vector<float> values;
  Tween::ValueTo(
      a, {.from = 10, .to = 20, .time = 0.1f, .easetype = Ease::Linear, .onupdate = [&](float v) {
            values.push_back(v);
          }});
  h.RunFor(0.2);
  ASSERT_FALSE(values.empty());
  EXPECT_GE(values.front(), 10.f);
  // 0.1 s is six frames, so the first linear step is about 10 + 10 / 6 = 11.7.
  EXPECT_LT(values.front(), 12.f);
  EXPECT_FLOAT_EQ(values.back(), 20.f);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

TEST_F(TweenTest, StopByHandleObjectAndName) {
  GameObject* go = GameObject::Create("Box");
  TweenHandle move = Tween::MoveTo(go, glm::vec3(1), 1.f);
  Tween::ScaleTo(go, {.scale = glm::vec3(2), .name = "grow"});
  Tween::RotateBy(go, glm::vec3(0, 360, 0), 1.f);
  // Tweens count from the moment they are made, before a frame has run.
  EXPECT_EQ(Tween::Count(go), 3);
  Tween::Stop(move);
  Tween::StopByName("grow");
  EXPECT_EQ(Tween::Count(go), 1);
  h.RunFor(0.5);
  // A shortest arc to 360 degrees would not turn at all, so an angle partway round shows that the
  // offset itself is being scaled.
  EXPECT_NEAR(go->transform().localEulerAngles().y, 360.f * EaseValue(Ease::OutExpo, 0.5f), 0.05f)
      << "RotateBy turns through the Euler offset";
  Tween::Stop(go);
  EXPECT_EQ(Tween::Count(go), 0);
  // MoveTo was stopped before its first frame, so the object never left the origin.
  EXPECT_EQ(go->transform().position(), glm::vec3(0)) << "stopped tweens wrote nothing";
}

}  // namespace
}  // namespace bl::test
