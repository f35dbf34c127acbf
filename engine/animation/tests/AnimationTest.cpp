/*
 * Runs the Animation component frame by frame and checks what it does to real objects. Each test
 * writes its clips, sets up an object in code or from a scene, starts playback and advances the
 * harness, then reads the transform, the Meter or the log. Expected values follow from clip time:
 * 60 frames make one second, so the slide clip moves x by 10 in 60 frames. Clips must be written
 * before they are loaded, and an object built inactive gets its clips before it is woken.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animation.h"
#include "engine/animation/tests/AnimationTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace bl::test {
namespace {

class AnimationTest : public AnimationFixture {
 protected:
  // Builds a new object on each call, so a test can ask for several independent players. The clips
  // must have been written already, since Clip loads them here.
  Animation* Make(std::vector<std::string> names, bool autoPlay = false) {
    GameObject* go = GameObject::Create("Prop");
    go->SetActive(false);  // set up before it wakes, as a scene load does
    auto* a = go->AddComponent<Animation>();
    for (auto& n : names) a->clips.push_back(Clip(n));
    a->playAutomatically = autoPlay;
    go->SetActive(true);
    return a;
  }
  // The slide clip drives x alone from 0 to 10, so x divided by 10 is the clip time in seconds.
  float X(Animation* a) { return a->transform().localPosition().x; }
};

TEST_F(AnimationTest, PlaysItsClipAndStopsAtTheEndOfAOnceClip) {
  WriteClip("slide", kSlide);
  Animation* a = Make({"slide"}, /*autoPlay=*/true);
  EXPECT_TRUE(a->isPlaying()) << "plays automatically when enabled";
  ASSERT_NE(a->GetState("slide"), nullptr);
  EXPECT_FLOAT_EQ(a->GetState("slide")->length(), 1.f);
  h.RunFrames(30);
  EXPECT_NEAR(X(a), 5.f, 1e-3f);
  h.RunFrames(30);
  EXPECT_NEAR(X(a), 10.f, 1e-4f);
  EXPECT_FALSE(a->isPlaying()) << "a Once clip stops at its end";
  // Ten frames past the end show that stopping does not put the object back.
  h.RunFrames(10);
  EXPECT_NEAR(X(a), 10.f, 1e-4f) << "and keeps its last pose";
  EXPECT_TRUE(a->Play("slide"));
  h.RunFrames(15);
  EXPECT_NEAR(X(a), 2.5f, 1e-3f) << "a finished clip plays again from its start";
  EXPECT_FALSE(a->Play("nothing"));
}

// Speed scales the clip time, and a negative speed starts at the end: at -1, 15 frames go from 1 s
// back to 0.75 s, so x is 7.5.
TEST_F(AnimationTest, SpeedsIncludingNegativeOnes) {
  WriteClip("slide", kSlide);
  struct Case {
    float speed;
    int frames;
    float x;
    bool playing;
  };
  const Case cases[] = {
      {1, 15, 2.5f, true},
      {2, 15, 5.f, true},
      {0.5f, 60, 5.f, true},
      {-1, 15, 7.5f, true},  // backwards, from the end {-1, 60, 0.f, false}, {-2, 15, 5.f, true},
  };
  for (const Case& c : cases) {
    Animation* a = Make({"slide"});
    // Set before Play, because the sign of the speed decides at which end the clip starts.
    a->GetState("slide")->speed = c.speed;
    a->Play("slide");
    h.RunFrames(c.frames);
    EXPECT_NEAR(X(a), c.x, 1e-3f) << "speed " << c.speed << " after " << c.frames;
    EXPECT_EQ(a->IsPlaying("slide"), c.playing) << "speed " << c.speed;
  }
  // Turning a playing clip round carries on from where it is.
  Animation* a = Make({"slide"});
  a->Play("slide");
  // 30 frames forward reach 0.5 s and 15 back leave 0.25 s, so x is 2.5. Jumping to the end on the
  // change of sign would give 7.5.
  h.RunFrames(30);
  a->GetState("slide")->speed = -1;
  h.RunFrames(15);
  EXPECT_NEAR(X(a), 2.5f, 1e-3f);
}

TEST_F(AnimationTest, PlayDoesNotRewindAndLoopsWrap) {
  WriteClip("spin", R"({"wrapMode": "Loop", "tracks": [{"property": "localPosition",
    "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [10, 0, 0]}]}]})");
  WriteClip("slide", kSlide);
  Animation* a = Make({"spin", "slide"});
  a->Play("spin");
  // 90 frames are 1.5 s, which wraps to 0.5 s in the 1 s loop.
  h.RunFrames(90);
  EXPECT_NEAR(X(a), 5.f, 1e-3f) << "a loop starts again";
  a->Play("spin");
  // One more frame puts x just above 5, whereas a rewind would leave it near 0.17.
  h.Frame();
  EXPECT_GT(X(a), 5.f) << "Play of the playing clip does not rewind";
  a->Play("slide");
  EXPECT_FALSE(a->IsPlaying("spin")) << "Play stops the others";
  a->Stop();
  EXPECT_FALSE(a->isPlaying());
}

TEST_F(AnimationTest, CrossFadeBlendsAndEndsOnTheNewClip) {
  // This track names its component and the one in "high" does not. Both must still resolve to the
  // same Meter property, or the two clips would not blend. With constant values of 0 and 1, the
  // level reads directly as the weight of "high".
  WriteClip("low", R"({"wrapMode": "Loop", "length": 1, "tracks": [{"component": "Meter",
    "property": "level", "keys": [{"time": 0, "value": 0}]}]})");
  WriteClip("high", R"({"wrapMode": "Loop", "length": 1, "tracks": [{"property": "level",
    "keys": [{"time": 0, "value": 1}]}]})");
  GameObject* go = GameObject::Create("Dial");
  go->SetActive(false);
  auto* m = go->AddComponent<Meter>();
  auto* a = go->AddComponent<Animation>();
  a->clips = {Clip("low"), Clip("high")};
  a->playAutomatically = false;
  go->SetActive(true);
  a->Play("low");
  h.Frame();
  EXPECT_FLOAT_EQ(m->level, 0.f);
  a->CrossFade("high", 0.5f);
  // 15 frames are 0.25 s, half of the 0.5 s fade, so both clips weigh about the same.
  h.RunFrames(15);
  EXPECT_NEAR(m->level, 0.5f, 0.02f) << "half way through the fade";
  EXPECT_TRUE(a->IsPlaying("low"));
  // 31 frames in all, one more than the fade takes, so the old clip no longer contributes and the
  // level is exactly 1.
  h.RunFrames(16);
  EXPECT_FLOAT_EQ(m->level, 1.f);
  EXPECT_FALSE(a->IsPlaying("low")) << "the old clip stops when it has faded out";
  EXPECT_TRUE(a->IsPlaying("high"));
}

TEST_F(AnimationTest, EventsCallOperationsAtTheirTimes) {
  // The last event has a path, so it must reach the Meter on the child and not the one beside the
  // Animation.
  WriteClip("timer", R"({"wrapMode": "Loop", "length": 1,
    "events": [{"time": 0, "op": "Ping"}, {"time": 0.5, "op": "Mark", "arg": 3},
               {"time": 0.75, "path": "Child", "op": "Mark", "arg": 9}]})");
  GameObject* go = GameObject::Create("Barrier");
  GameObject* child = GameObject::Create("Child", go);
  go->SetActive(false);
  auto* m = go->AddComponent<Meter>();
  auto* mc = child->AddComponent<Meter>();
  auto* a = go->AddComponent<Animation>();
  a->clip = Clip("timer");
  go->SetActive(true);
  EXPECT_TRUE(m->calls.empty()) << "events wait for the motion step";
  h.Frame();
  EXPECT_EQ(m->calls, (std::vector<std::string>{"Ping"})) << "an event at 0 fires on the start";
  // Ends at about 1.82 s: the second lap has passed its events at 0, 0.5 and 0.75, and the third
  // has not begun. Each list therefore holds two rounds.
  h.RunFor(1.8);
  EXPECT_EQ(m->calls, (std::vector<std::string>{"Ping", "Mark 3", "Ping", "Mark 3"}));
  EXPECT_EQ(mc->calls, (std::vector<std::string>{"Mark 9", "Mark 9"}));
}

TEST_F(AnimationTest, TracksDriveActiveFlagsAndComponentProperties) {
  // The third track has no target on purpose: it must be logged while the other two keep working.
  WriteClip("show", R"({"length": 1, "tracks": [
    {"path": "Lamp", "property": "active", "keys": [{"time": 0, "value": false}, {"time": 0.5, "value": true}]},
    {"path": "Lamp", "property": "color", "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 1, 1]}]},
    {"path": "Missing", "property": "localScale", "keys": [{"time": 0, "value": 2}]}]})");
  GameObject* go = GameObject::Create("Panel");
  GameObject* lamp = GameObject::Create("Lamp", go);
  auto* m = lamp->AddComponent<Meter>();
  auto* a = go->AddComponent<Animation>();
  a->clip = Clip("show");
  // Created before the first frame, because a missing target is logged only once.
  LogRecorder log;
  a->Play();
  h.Frame();
  EXPECT_FALSE(lamp->activeSelf());
  // Just past the key at 0.5, where the flag switches without blending.
  h.RunFor(0.55);
  EXPECT_TRUE(lamp->activeSelf());
  h.RunFor(0.5);
  EXPECT_EQ(m->tint, Color(1, 1, 1, 1)) << "three channels read as an opaque colour";
  EXPECT_TRUE(log.Contains("Clip 'show' on 'Panel': no object 'Missing'"));
}

TEST_F(AnimationTest, ContentSetsClipsAndButtonsPlayThem) {
  // A single number for a scale fills the axes, which is why the test can read y.
  WriteClip("giftbox", R"({"wrapMode": "Loop", "tracks": [{"property": "localScale",
    "keys": [{"time": 0, "value": 1}, {"time": 2, "value": 3}]}]})");
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Gift", "components": [
    {"type": "Animation", "clip": "giftbox", "playAutomatically": false}]}]})"))
      << h.scenes().lastError();
  GameObject* gift = h.Find("Gift");
  auto* a = gift->GetComponent<Animation>();
  EXPECT_FALSE(a->isPlaying());
  a->GetState("giftbox")->speed = 2;
  EXPECT_TRUE(h.Invoke("Gift", "PlayClip", OpArg::String("giftbox")));
  // 0.5 s at speed 2 is clip time 1, half way from scale 1 to 3.
  h.RunFor(0.5);
  EXPECT_NEAR(gift->transform().localScale().y, 2.f, 1e-3f);
  gift->SetActive(false);
  h.RunFor(1);
  gift->SetActive(true);
  EXPECT_NEAR(gift->transform().localScale().y, 2.f, 1e-3f) << "nothing moves while inactive";
  EXPECT_TRUE(a->isPlaying());
}

}  // namespace
}  // namespace bl::test
