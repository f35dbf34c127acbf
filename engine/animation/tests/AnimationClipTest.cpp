/*
 * Checks clip loading and the pure time functions beneath playback. The fixture tests write JSON
 * into a temporary content folder and load it, directly or through a scene, to check defaults,
 * sharing and error texts. The remaining tests build tracks and events in memory and check
 * sampling, time wrapping and event crossing without running frames.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/tests/AnimationTestSupport.h"

namespace bl::test {
namespace {

using ClipTest = AnimationFixture;

TEST_F(ClipTest, LengthNameAndWrapComeFromTheFile) {
  WriteClip("slide", kSlide);
  // The events are written out of time order and the length exceeds the last key at 0.5, so
  // sorting and an explicit length both show in the checks.
  WriteClip("props/blink", R"({"name": "Blink", "wrapMode": "Loop", "length": 3,
    "tracks": [{"path": "Lamp", "property": "active",
                "keys": [{"time": 0, "value": true}, {"time": 0.5, "value": false}]}],
    "events": [{"time": 2.5, "op": "Ping"}, {"time": 0.25, "op": "Mark", "arg": 2}]})");
  AnimationClip slide = Clip("slide");
  EXPECT_EQ(slide.name(), "slide");
  EXPECT_FLOAT_EQ(slide.length(), 1.f) << "the last key";
  EXPECT_EQ(slide.wrapMode(), WrapMode::Once);
  AnimationClip blink = Clip("props/blink");
  EXPECT_EQ(blink.name(), "Blink");
  EXPECT_FLOAT_EQ(blink.length(), 3.f);
  EXPECT_EQ(blink.data()->events.front().op, "Mark") << "events sorted by time";
  EXPECT_EQ(blink.data()->tracks[0].interpolation, KeyInterpolation::Constant)
      << "active flags never blend";
  EXPECT_TRUE(AnimationClip::Load("slide") == slide) << "loaded once, then shared";
}

// Each case breaks one rule, and its expected text is a fragment of the message, which also has to
// tell the position within the clip.
TEST_F(ClipTest, MalformedClipsSayWhereTheyAreWrong) {
  struct Case {
    const char* json;
    const char* says;
  };
  const Case cases[] = {
      {R"({"wrapMode": "Sometimes"})", "wrapMode: unknown value \"Sometimes\""},
      {R"({"tracks": [{"keys": [{"time": 0, "value": 1}]}]})", "tracks[0]: needs \"property\""},
      {R"({"tracks": [{"property": "p", "keys": [{"time": 1, "value": 1}, {"time": 0, "value": 2}]}]})",
       "tracks[0]: keys[1]: keys must be in time order"},
      {R"({"tracks": [{"property": "p", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": [1, 2]}]}]})",
       "keys[1]: every key of a track has the same kind of value"},
      {R"({"tracks": [{"property": "p", "keys": [{"time": 0, "value": "red"}]}]})",
       "keys[0]: value: expected"},
      {R"({"events": [{"time": 1}]})", "events[0]: needs \"op\""},
      {R"({"events": [{"time": 1, "op": "x", "arg": [1]}]})", "\"arg\" must be"},
      {R"({"length": -1})", "\"length\" cannot be negative"},
      {R"({"speed": 2})", "unknown field \"speed\""},
  };
  for (const Case& c : cases) {
    DataValue d;
    std::string err;
    // The text must parse as JSON, so that the failure comes from the clip reader and not from the
    // parser.
    ASSERT_TRUE(ParseData(c.json, d, err)) << c.json;
    AnimationClip clip = AnimationClip::FromData(d, "bad", "bad.json", &err);
    EXPECT_FALSE(clip) << c.json;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // Searching backwards from position 0 can match only at the start, so this requires the
    // message to begin with the source name.
    EXPECT_EQ(err.rfind("bad.json", 0), 0u) << err;
  }
}

TEST_F(ClipTest, ASceneNamingAMissingClipFailsToLoad) {
  WriteClip("slide", kSlide);
  // The same kind of scene with an existing clip loads, which ties the failure below to the
  // missing clip alone.
  EXPECT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "A", "components": [
    {"type": "Animation", "clip": "slide"}]}]})"));
  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "Gate", "components": [
    {"type": "Animation", "clips": ["slide", "gate_open"]}]}]})"));
  const std::string& err = h.scenes().lastError();
  // The message has to lead an author to the object, the list entry counted from 0, and the clip
  // name.
  EXPECT_NE(err.find("'Gate'"), std::string::npos) << err;
  EXPECT_NE(err.find("clips[1]"), std::string::npos) << err;
  EXPECT_NE(err.find("gate_open"), std::string::npos) << err;
}

TEST(ClipTrack, Interpolations) {
  ClipTrack t;
  // The spans are uneven, 1 s up and 2 s down, so a sampler that ignored key spacing would fail:
  // linear at 2 is half way from 10 to 0, which is 5.
  t.keys = {{0, glm::vec4(0)}, {1, glm::vec4(10)}, {3, glm::vec4(0)}};
  struct Case {
    KeyInterpolation mode;
    float at, value;
  };
  const Case cases[] = {
      {KeyInterpolation::Linear, 0.5f, 5},    {KeyInterpolation::Linear, 2, 5},
      {KeyInterpolation::Linear, -1, 0},      {KeyInterpolation::Linear, 9, 0},
      {KeyInterpolation::Constant, 0.99f, 0}, {KeyInterpolation::Constant, 1, 10},
      {KeyInterpolation::Smooth, 1, 10},      {KeyInterpolation::Smooth, 3, 0},
  };
  // Times before the first key and after the last take the end values. A constant track keeps 0 at
  // 0.99 and switches to 10 exactly at its key.
  for (const Case& c : cases) {
    t.interpolation = c.mode;
    EXPECT_NEAR(t.Sample(c.at).x, c.value, 1e-4f) << static_cast<int>(c.mode) << " at " << c.at;
  }
  // Between keys only the bounds are checked, which leaves the shape of the smooth curve free.
  t.interpolation = KeyInterpolation::Smooth;
  EXPECT_GT(t.Sample(0.5f).x, 0.f);
  EXPECT_LT(t.Sample(0.5f).x, 10.f);
}

TEST(ClipTime, WrapModesAndCrossedEvents) {
  EXPECT_FLOAT_EQ(WrapClipTime(WrapMode::Loop, 2.5, 1), 0.5f);
  // Negative time wraps from the end, so -0.25 becomes 0.75. In PingPong the second lap runs
  // backwards, so 1.25 gives 2 - 1.25 = 0.75.
  EXPECT_FLOAT_EQ(WrapClipTime(WrapMode::Loop, -0.25, 1), 0.75f);
  EXPECT_FLOAT_EQ(WrapClipTime(WrapMode::PingPong, 1.25, 1), 0.75f);
  EXPECT_FLOAT_EQ(WrapClipTime(WrapMode::Once, 3, 1), 1.f);
  EXPECT_FLOAT_EQ(WrapClipTime(WrapMode::ClampForever, -1, 1), 0.f);

  ClipData clip;
  clip.length = 1;
  clip.events = {{0.f, "", "", "start", {}}, {0.5f, "", "", "half", {}}, {1.f, "", "", "end", {}}};
  // Joins the crossed events in firing order, so one string comparison checks both which events
  // fire and their order. The start flag asks for an event lying exactly on the starting time too.
  auto names = [&](WrapMode m, double a, double b, bool start) {
    std::vector<const ClipEvent*> out;
    CrossedClipEvents(clip, m, a, b, start, out);
    std::string s;
    for (auto* e : out) s += e->op + " ";
    return s;
  };
  EXPECT_EQ(names(WrapMode::Once, 0, 0.6, true), "start half ");
  EXPECT_EQ(names(WrapMode::Once, 0.6, 2, false), "end ");
  // From 0.6 to 2.1 the loop passes 1 and 2, and each seam fires the end of one lap before the
  // start of the next. Going backwards, the seam fires in the opposite order.
  EXPECT_EQ(names(WrapMode::Loop, 0.6, 2.1, false), "end start half end start ");
  EXPECT_EQ(names(WrapMode::Loop, 1.2, 0.4, false), "start end half ") << "backwards";
  EXPECT_EQ(names(WrapMode::PingPong, 0.9, 1.6, false), "end half ") << "one 'end' at the turn";
}

}  // namespace
}  // namespace bl::test
