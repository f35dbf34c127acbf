/*
 * Drives tween components loaded from scene JSON through a simulated engine, and checks what they
 * write to transforms, labels and the test Gauge. Each test loads its objects, steps the harness
 * by frames or seconds, then reads the result, sometimes calling playback operations by name or
 * directly on the component. The harness steps 60 frames a second, so 15 frames are half of a 0.5
 * s tween. Runs meant to finish a tween last a little longer than its duration.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIComponents.h"
#include "packages/tween/TweenAnimation.h"
#include "packages/tween/TweenComponents.h"
#include "packages/tween/TweenText.h"
#include "packages/tween/tests/TweenTestComponents.h"

namespace bl::test {
namespace {

class TweenAnimationTest : public ::testing::Test {
 protected:
  // Scene JSON names component types by string, so they are registered before a test loads
  // anything.
  void SetUp() override {
    RegisterTweenComponents();
    RegisterUIComponents();
    RegisterTweenTestComponents();
  }
  // Takes the bare object list and wraps it into a scene. The ASSERT leaves only this helper, so
  // after a failed load the calling test still goes on.
  void Load(const std::string& objects) {
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [)" + objects + "]}")) << h.scenes().lastError();
  }
  // Neither lookup is checked for null: the name must be in the loaded scene, and here the object
  // must carry a Gauge.
  Gauge* G(const char* name) { return h.Find(name)->GetComponent<Gauge>(); }
  float Scale(const char* name) { return h.Find(name)->transform().localScale().x; }
  Harness h;
};

TEST_F(TweenAnimationTest, PlaysOnEnableOrWaitsToBePlayed) {
  Load(R"({"name": "Bar", "components": [{"type": "Gauge"}, {"type": "TweenAnimation",
           "kind": "Property", "property": "level", "endValue": 1, "duration": 0.5,
           "ease": "Linear"}]},
          {"name": "Controls", "components": [{"type": "TweenAnimation", "kind": "Scale",
           "endValue": 2, "duration": 0.5, "autoPlay": false}]})");
  // 0.25 s into a linear 0.5 s tween from 0 to 1, so the level is 0.5.
  h.RunFrames(15);
  EXPECT_NEAR(G("Bar")->level, 0.5f, 1e-3f);
  h.RunFrames(15);
  EXPECT_FLOAT_EQ(G("Bar")->level, 1.f);
  EXPECT_FLOAT_EQ(Scale("Controls"), 1.f) << "waits to be played";
  ASSERT_TRUE(h.Invoke("Controls", "Play"));
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(Scale("Controls"), 2.f);
  auto* t = h.Find("Controls")->GetComponent<TweenAnimation>();
  EXPECT_TRUE(t->isComplete());
  // Unlike Restart, Play does not replay a tween that has finished.
  t->Play();
  EXPECT_TRUE(t->isComplete()) << "Play leaves a complete tween alone";

  // Enabling again restarts an autoPlay tween from its start values.
  GameObject* bar = h.Find("Bar");
  bar->SetActive(false);
  bar->SetActive(true);
  h.Frame();
  // One frame is 1/60 s of a 0.5 s tween, which is 1/30 of the way. A tween that had not restarted
  // would still read 1.
  EXPECT_NEAR(G("Bar")->level, 1.f / 30, 1e-4f) << "one frame into the replay";
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(G("Bar")->level, 1.f);
}

TEST_F(TweenAnimationTest, RestartByIdReplaysOnlyThatId) {
  // Id "0" is used twice on NoCash and once on Other, so the test can tell apart matching by id,
  // matching every tween with that id, and keeping to one object.
  Load(R"({"name": "NoCash", "components": [{"type": "Gauge"},
           {"type": "TweenAnimation", "tweenId": "0", "kind": "Scale", "endValue": 2,
            "duration": 0.2, "autoPlay": false},
           {"type": "TweenAnimation", "tweenId": "1", "kind": "Property", "property": "level",
            "endValue": 1, "duration": 0.2, "autoPlay": false},
           {"type": "TweenAnimation", "tweenId": "0", "kind": "LocalMove",
            "endValue": [0, 3, 0], "duration": 0.2, "autoPlay": false}]},
          {"name": "Other", "components": [{"type": "TweenAnimation", "tweenId": "0",
            "kind": "Scale", "endValue": 3, "duration": 0.2}]})");
  ASSERT_TRUE(h.Invoke("NoCash", "PlayById", OpArg::String("1")));
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(G("NoCash")->level, 1.f);
  EXPECT_FLOAT_EQ(Scale("NoCash"), 1.f) << "PlayById plays only that id";
  ASSERT_TRUE(h.Invoke("NoCash", "PlayById", OpArg::String("0")));
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(Scale("NoCash"), 2.f);
  EXPECT_FLOAT_EQ(Scale("Other"), 3.f);

  // A value that tween "1" leaves at neither its start nor its end, so any touch by the restart
  // below would show.
  G("NoCash")->level = 0.25f;
  // No frame runs between this call and the checks after it, so the start values must be written
  // by the restart itself.
  ASSERT_TRUE(h.Invoke("NoCash", "RestartById", OpArg::String("0")));
  EXPECT_FLOAT_EQ(Scale("NoCash"), 1.f) << "back to its start values at once";
  EXPECT_FLOAT_EQ(h.Find("NoCash")->transform().localPosition().y, 0.f)
      << "every tween of the object with that id";
  EXPECT_FLOAT_EQ(G("NoCash")->level, 0.25f) << "another id is left alone";
  EXPECT_FLOAT_EQ(Scale("Other"), 3.f) << "and so is another object";
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(Scale("NoCash"), 2.f);
  EXPECT_FLOAT_EQ(h.Find("NoCash")->transform().localPosition().y, 3.f);
}

TEST_F(TweenAnimationTest, LoopsAndPlaybackControls) {
  Load(R"({"name": "Listener", "components": [{"type": "Gauge"}]},
          {"name": "Pulse", "components": [{"type": "TweenAnimation", "kind": "Scale",
           "endValue": 2, "duration": 0.5, "ease": "Linear", "loops": 2, "loopType": "Yoyo",
           "onComplete": [{"target": "Listener", "op": "Ping"}]}]},
          {"name": "Spin", "components": [{"type": "TweenAnimation", "kind": "Scale",
           "endValue": 3, "duration": 0.5, "ease": "Linear", "loops": -1}]})");
  // Pulse takes two loops of 0.5 s: at 0.5 s it is at 2, at 0.75 s halfway back at 1.5, and by
  // 1.05 s it has ended at 1.
  h.RunFor(0.5);
  EXPECT_FLOAT_EQ(Scale("Pulse"), 2.f);
  h.RunFor(0.25);
  EXPECT_NEAR(Scale("Pulse"), 1.5f, 1e-3f) << "a yoyo comes back";
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(Scale("Pulse"), 1.f);
  EXPECT_EQ(G("Listener")->calls, 1) << "onComplete after the last loop";

  // With loops at -1 Spin is still running after Pulse has finished, so there is something to
  // pause.
  auto* spin = h.Find("Spin")->GetComponent<TweenAnimation>();
  spin->Pause();
  float paused = Scale("Spin");
  h.RunFor(0.2);
  EXPECT_FLOAT_EQ(Scale("Spin"), paused);
  spin->Play();
  h.RunFor(0.2);
  EXPECT_NE(Scale("Spin"), paused) << "Play resumes a paused tween";
  spin->Rewind();
  EXPECT_FLOAT_EQ(Scale("Spin"), 1.f);
  EXPECT_FALSE(spin->isPlaying());
  spin->Complete();
  EXPECT_FALSE(spin->isComplete()) << "an endless loop has no end to jump to";

  auto* pulse = h.Find("Pulse")->GetComponent<TweenAnimation>();
  pulse->Restart();
  h.Frame();
  // Completing early lands where the last loop ends, which for two yoyo loops is the start scale
  // of 1 and not the end value of 2. It also fires onComplete, taking the count to 2.
  pulse->Complete();
  EXPECT_FLOAT_EQ(Scale("Pulse"), 1.f);
  EXPECT_EQ(G("Listener")->calls, 2);
}

TEST_F(TweenAnimationTest, FromRelativeAndOtherTargets) {
  // With isFrom the end value is where Window begins, and its scene position, y = 5, is where it
  // ends. Arrow's relative value adds to its start: (1, 0, 0) plus (0, 2, 0). Driver colours
  // another object, found by name.
  Load(R"({"name": "Window", "position": [0, 5, 0], "components": [{"type": "TweenAnimation",
           "kind": "LocalMove", "endValue": [0, -10, 0], "isFrom": true, "duration": 0.5,
           "autoPlay": false}]},
          {"name": "Arrow", "position": [1, 0, 0], "components": [{"type": "TweenAnimation",
           "kind": "Move", "endValue": [0, 2, 0], "isRelative": true, "duration": 0.5}]},
          {"name": "Driver", "components": [{"type": "TweenAnimation", "target": "Sign",
           "kind": "Color", "endValue": "#00ff00", "duration": 0.5}]},
          {"name": "Sign", "components": [{"type": "Gauge"}]})");
  h.Frame();
  EXPECT_FLOAT_EQ(h.Find("Window")->transform().position().y, -10.f)
      << "a from-tween shows its from value before it plays";
  h.Find("Window")->GetComponent<TweenAnimation>()->Play();
  h.RunFor(0.6);
  EXPECT_FLOAT_EQ(h.Find("Window")->transform().position().y, 5.f);
  EXPECT_EQ(h.Find("Arrow")->transform().position(), glm::vec3(1, 2, 0));
  EXPECT_EQ(G("Sign")->tint, Color(0, 1, 0, 1));

  // The target going away stops the tween without harm.
  auto* driver = h.Find("Driver")->GetComponent<TweenAnimation>();
  // Restarted first, so the tween is in progress when its target is destroyed.
  driver->Restart();
  h.world().Destroy(h.Find("Sign"));
  h.RunFor(0.6);
  EXPECT_FALSE(driver->isPlaying());
}

// A logo pops in from 0.4 of its size and later punches now and then: the punch, played
// while the entry has long finished, must swing about the full size and come back to it.
TEST_F(TweenAnimationTest, ATweenStartsWhereItsObjectIsWhenPlayed) {
  Load(R"({"name": "Logo", "components": [
           {"type": "TweenAnimation", "kind": "Scale", "endValue": 0.4, "duration": 0.7,
            "ease": "OutBack", "isFrom": true, "tweenId": "1"},
           {"type": "TweenAnimation", "kind": "PunchScale", "endValue": [0.1, 0.1, 0],
            "duration": 0.9, "tweenId": "2", "autoPlay": false}]},
          {"name": "Panel", "scale": 0.5, "components": [
           {"type": "TweenAnimation", "kind": "Scale", "endValue": 2, "duration": 0.5,
            "autoPlay": false}]})");
  // Long past the 0.7 s entry, so the punch is first played well after the scene was loaded.
  h.RunFor(7);
  ASSERT_FLOAT_EQ(Scale("Logo"), 1.f);
  // Replayed three times, because a base taken from a swinging or outdated scale would show up as
  // a shift from one replay to the next.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(h.Invoke("Logo", "RestartById", OpArg::String("2")));
    h.Frame();
    // A punch based on the entry's 0.4 start would fall well outside this range.
    EXPECT_NEAR(Scale("Logo"), 1.f, 0.1f) << "the punch swings about the full size";
    h.RunFor(1);
    EXPECT_NEAR(Scale("Logo"), 1.f, 1e-4f) << "and settles there, replay " << i;
  }

  // Moved by code before it is first played, a tween starts from there.
  h.Find("Panel")->transform().SetLocalScale(glm::vec3(1.f));
  auto* grow = h.Find("Panel")->GetComponent<TweenAnimation>();
  grow->Restart();
  h.RunFor(0.25);
  EXPECT_GT(Scale("Panel"), 1.f);
  h.RunFor(0.3);
  EXPECT_FLOAT_EQ(Scale("Panel"), 2.f);
  // The start captured on the first play is kept: the scale returns to 1, not to the 2 it has now
  // or the 0.5 from the scene.
  grow->Restart();
  EXPECT_FLOAT_EQ(Scale("Panel"), 1.f) << "a restart goes back to where it first started";
}

TEST_F(TweenAnimationTest, TextIsWrittenInProgressively) {
  // Nine letters over 0.9 s is one letter each 0.1 s. The single frame run first puts every later
  // sample just past a letter boundary: about 0.32 s shows three letters and 0.62 s shows six.
  Load(R"({"name": "CarName", "components": [{"type": "Text", "text": ""},
           {"type": "TweenAnimation", "kind": "Text", "endValue": "Hatchback",
            "duration": 0.9, "ease": "Linear"}]})");
  auto* label = h.Find("CarName")->GetComponent<Text>();
  h.Frame();
  EXPECT_EQ(label->text(), "");
  h.RunFor(0.3);
  EXPECT_EQ(label->text(), "Hat");
  h.RunFor(0.3);
  EXPECT_EQ(label->text(), "Hatchb");
  h.RunFor(0.3);
  EXPECT_EQ(label->text(), "Hatchback");

  // The code-made text tween types over the old text and replaces a running one.
  TweenText::To(label, "Pick-up truck", 1.f);
  // Half of 13 characters is 6.5, so six have been typed: "Pick-u" over the start of "Hatchback".
  h.RunFor(0.5);
  TweenHandle van = TweenText::To(label, "Van", 0.5f);
  // One frame is too short for the first letter of "Van", so the label still shows what the
  // replaced tween left, which proves that the new one starts from there.
  h.Frame();
  std::string mid = label->text();
  EXPECT_EQ(mid.substr(0, 6), "Pick-u") << mid;
  h.RunFor(0.5);
  EXPECT_EQ(label->text(), "Van");
  EXPECT_FALSE(Tween::IsRunning(van));
}

TEST_F(TweenAnimationTest, ContentMistakesFailTheLoad) {
  struct Case {
    const char* component;
    const char* says;
  };
  // Each case pairs one faulty component with a fragment of the expected error: a Property tween
  // without a property name, a colour that does not parse, and unknown names for the kind and the
  // ease.
  const Case cases[] = {
      {R"({"type": "TweenAnimation", "kind": "Property", "endValue": 1})", "field 'TweenAnimation.property': missing"},
      {R"({"type": "TweenAnimation", "kind": "Color", "endValue": "green"})",
       "field 'TweenAnimation.endValue'"},
      {R"({"type": "TweenAnimation", "kind": "Wobble"})", "unknown enum value \"Wobble\""},
      {R"({"type": "TweenAnimation", "ease": "OutQuadratic"})", "unknown enum value"},
  };
  for (const Case& c : cases) {
    // Calls the harness directly, since Load asserts that loading succeeds.
    EXPECT_FALSE(h.LoadSceneJson(std::string(R"({"objects": [{"name": "A", "components": [)") +
                                 c.component + "]}]}"));
    EXPECT_NE(h.scenes().lastError().find(c.says), std::string::npos) << h.scenes().lastError();
  }
}

}  // namespace
}  // namespace bl::test
