/*
 * Checks the replay file format from three sides: a filled-in replay survives encoding and
 * decoding, rounded frame times add up to the real ones, and damaged bytes are refused. Sample
 * builds the replay that the first and last tests use, and Corrupt spoils one byte of its encoded
 * form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/testing/Harness.h"
#include "game/replay/Replay.h"

namespace bl {
namespace {

// Many values sit at an edge on purpose: a seed close to the top of 64 bits, the largest and
// smallest int32, a string with a non-ASCII letter, a newline and a quote, and events that fill
// different fields. A new replay field needs a value here that differs from its default, or the
// round trip cannot notice its loss.
Replay Sample() {
  Replay r;
  r.gameVersion = GameVersion();
  r.levelFile = "advanced/01.json";
  r.levelHash = 0x1234567890abcdefull;
  r.sceneHash = 42;
  r.mode = "One Touch";
  r.levelIndex = 7;
  r.car = 3;
  r.autopilot = 1;
  r.screenWidth = 1920;
  r.screenHeight = 1080;
  r.seed = UINT64_MAX - 5;
  r.clock = {123.456, 130.25, 123.44, 0.0123, 2.5, 1.f, 7777};
  r.handOver = {"One Touch", true, 7, 3, true, 0b10101, 4};
  // The smallest int is written as a subtraction because 2147483648 on its own does not fit an
  // int.
  r.store = {KeyValueStore::Entry::Of("coins", int32_t{2147483647}), KeyValueStore::Entry::Of("Name", std::string("é\n\"")),
             KeyValueStore::Entry::Of("Neg", int32_t{-2147483647 - 1})};
  using T = InputEvent::Type;
  r.frames.push_back({1.0 / 60.0, {}});
  r.frames.push_back({1.0 / 60.0, {{T::KeyDown, Key::Up}, {T::PointerDown, Key::None, 0, {12.5f, 700.25f}}}});
  r.frames.push_back({0.0167, {{T::TouchMove, Key::None, 3, {-1.f, 1e6f}}, {T::Tilt, Key::None, 0, {}, {0.1f, -0.9f, 0.2f}}}});
  r.frames.push_back({0.016667, {{T::KeyUp, Key::LeftShift}, {T::Quit}}, 5});
  r.frames.push_back({0.3333333333333333, {}});
  r.track = {{{1.234f, 0.04f, -5.5f}, glm::normalize(glm::quat(0.9f, 0.1f, 0.3f, 0.f))}, {{1.3f, 0.05f, -5.f}, glm::quat(1, 0, 0, 0)}};
  r.cleared = true;
  r.seconds = 61.5f;
  r.coinsAfter = 900;
  r.recordedAt = "2027-01-03T09:00:00Z";
  return r;
}

TEST(ReplayFile, EveryFieldComesBackAsItWasWritten) {
  const Replay a = Sample();
  Replay b;
  std::string error;
  ASSERT_TRUE(Replay::Decode(a.Encode(), b, error)) << error;
  EXPECT_EQ(b.gameVersion, a.gameVersion);
  EXPECT_EQ(b.levelFile, a.levelFile);
  EXPECT_EQ(b.levelHash, a.levelHash);
  EXPECT_EQ(b.sceneHash, a.sceneHash);
  EXPECT_EQ(b.mode, a.mode);
  EXPECT_EQ(b.levelIndex, a.levelIndex);
  EXPECT_EQ(b.car, a.car);
  EXPECT_EQ(b.autopilot, a.autopilot);
  EXPECT_EQ(b.screenWidth, a.screenWidth);
  EXPECT_EQ(b.screenHeight, a.screenHeight);
  EXPECT_EQ(b.seed, a.seed);
  // The clocks and frame times exactly: a replay that rounds them drifts from its drive.
  EXPECT_EQ(b.clock.time, a.clock.time);
  EXPECT_EQ(b.clock.unscaledTime, a.clock.unscaledTime);
  EXPECT_EQ(b.clock.fixedTime, a.clock.fixedTime);
  EXPECT_EQ(b.clock.accumulator, a.clock.accumulator);
  EXPECT_EQ(b.clock.pausedRealTime, a.clock.pausedRealTime);
  EXPECT_EQ(b.clock.frameCount, a.clock.frameCount);
  EXPECT_EQ(b.handOver.modeLoaded, a.handOver.modeLoaded);
  EXPECT_EQ(b.handOver.levelSetFlags, a.handOver.levelSetFlags);
  EXPECT_EQ(b.handOver.chapterModeNum, a.handOver.chapterModeNum);
  // The size checks are ASSERTs, not EXPECTs, because the loops after them index both lists and
  // would run past the shorter one.
  ASSERT_EQ(b.store.size(), a.store.size());
  for (size_t i = 0; i < a.store.size(); ++i) {
    EXPECT_EQ(b.store[i].key, a.store[i].key);
    EXPECT_EQ(b.store[i].isString, a.store[i].isString);
    EXPECT_EQ(b.store[i].intValue, a.store[i].intValue);
    EXPECT_EQ(b.store[i].stringValue, a.store[i].stringValue);
  }
  ASSERT_EQ(b.frames.size(), a.frames.size());
  for (size_t i = 0; i < a.frames.size(); ++i) {
    // Compared with no tolerance: 1/60 is not a whole number of tenths of a millisecond, so a
    // format that rounded frame times would fail here.
    EXPECT_EQ(b.frames[i].seconds, a.frames[i].seconds) << "frame " << i;
    EXPECT_EQ(b.frames[i].pause, a.frames[i].pause) << "frame " << i;
    ASSERT_EQ(b.frames[i].events.size(), a.frames[i].events.size());
    for (size_t k = 0; k < a.frames[i].events.size(); ++k) {
      const InputEvent &x = a.frames[i].events[k], &y = b.frames[i].events[k];
      EXPECT_EQ(y.type, x.type);
      EXPECT_EQ(y.key, x.key);
      EXPECT_EQ(y.finger, x.finger);
      EXPECT_EQ(y.position, x.position);
      EXPECT_EQ(y.tilt, x.tilt);
    }
  }
  ASSERT_EQ(b.track.size(), a.track.size());
  // Unlike the clocks, the track may lose a little precision: its first position must come back
  // within 0.01.
  EXPECT_NEAR(glm::length(b.track[0].position - a.track[0].position), 0.f, 0.01f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; only
  // its size counts.
  EXPECT_NEAR(std::abs(glm::dot(b.track[0].rotation, a.track[0].rotation)), 1.f, 1e-4f);
  EXPECT_TRUE(b.cleared);
  EXPECT_EQ(b.seconds, a.seconds);
  EXPECT_EQ(b.coinsAfter, a.coinsAfter);
  EXPECT_EQ(b.recordedAt, a.recordedAt);
}

// The carry holds what rounding left over and goes into the next call. At a steady 1/60 s the
// first frame becomes 0.0167 with about -0.000033 carried, and the second becomes 0.0166 with
// about +0.000033 carried.
TEST(ReplayFile, WindowFrameTimesRoundToTenthsOfAMillisecondWithoutLosingTime) {
  double carry = 0, sum = 0, exact = 0;
  for (int i = 0; i < 100000; ++i) {
    double dt = 1.0 / 60.0 + 1e-7 * (i % 13);
    exact += dt;
    double q = QuantizeFrameSeconds(dt, carry);
    // Exact equality: the result has to be the very double that a whole number of ticks times 1e-4
    // gives, not one close to it.
    EXPECT_EQ(std::round(q / 1e-4) * 1e-4, q);
    sum += q;
  }
  // Only what the last frame holds back is missing, never more than half a tick.
  EXPECT_NEAR(sum + carry, exact, 1e-8);
  EXPECT_LE(std::abs(carry), 0.5e-4 + 1e-12);
}

struct BadFile {
  const char* what;
  std::string bytes;
};

// The position must lie inside the encoded bytes, since the index is not checked.
std::string Corrupt(size_t at, char with) {
  std::string s = Sample().Encode();
  s[at] = with;
  return s;
}

TEST(ReplayFile, MalformedFilesAreRefusedWithOneLine) {
  const std::string good = Sample().Encode();
  // Byte 4, right after the "BLRP" mark, is the version. The strings with escapes state their
  // length so that exactly those bytes are used. An extra byte is tried twice: after the packed
  // file, and inside a body that is then packed properly, which only the body's reader can notice.
  std::vector<BadFile> cases = {
      {"empty", ""},
      {"another format", "PK\x03\x04 not a replay"},
      {"a future version", Corrupt(4, 9)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"the packed data damaged", Corrupt(good.size() - 3, '\x55')},
      {"a stated size beyond the limit", std::string("BLRP\x01\xff\xff\xff\xff\x7f", 10) + good.substr(6)},
      {"a body that is not packed", std::string("BLRP\x01\x05hello", 11)},
      {"trailing data", good + "x"},
      {"data after the body's end", Replay::Pack(Sample().EncodeBody() + "x")},
  };
  // A body cut anywhere is refused, never read past its end.
  const std::string body = Sample().EncodeBody();
  // Each cut body is packed again, so unpacking succeeds and the body reader itself has to find
  // the end missing. The first case, n = 0, is an empty body.
  for (size_t n = 0; n < body.size(); n += 3) cases.push_back({"a body cut short", Replay::Pack(body.substr(0, n))});
  for (const BadFile& c : cases) {
    // The output starts as a full replay with a marked mode, to show that a refused file leaves
    // the mode as it was.
    Replay out = Sample();
    out.mode = "untouched";
    std::string error;
    EXPECT_FALSE(Replay::Decode(c.bytes, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out.mode, "untouched") << c.what;
  }
}

}  // namespace
}  // namespace bl
