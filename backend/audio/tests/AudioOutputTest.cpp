#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <thread>

#include "backend/audio/VoiceMixer.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/DataValue.h"

namespace bl {
namespace {

class MixerTest : public ::testing::Test {
 protected:
  // Mixes `seconds` at 1 kHz and returns the left channel.
  std::vector<float> Mix(float seconds) {
    int frames = static_cast<int>(seconds * 1000);
    std::vector<float> out(static_cast<size_t>(frames) * 2);
    for (int at = 0; at < frames; at += 50) mixer.Mix(out.data() + at * 2, std::min(50, frames - at), 1000);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) left.push_back(out[static_cast<size_t>(i) * 2]);
    return left;
  }
  static float Energy(const std::vector<float>& s, size_t from, size_t to) {
    float e = 0;
    for (size_t i = from; i < to && i < s.size(); ++i) e += std::abs(s[i]);
    return e;
  }
  ClipBank bank;
  VoiceMixer mixer{bank};
};

TEST_F(MixerTest, PitchLoopVolumeAndPause) {
  mixer.Start(1, "checkpoint_ping", 0.5f, 0.f, 1.f, 2.f, false);  // twice as fast: done in 0.25 s
  auto s = Mix(0.4f);
  EXPECT_GT(Energy(s, 0, 200), 1.f);
  EXPECT_FLOAT_EQ(Energy(s, 260, 400), 0.f);
  EXPECT_EQ(mixer.voiceCount(), 0);

  mixer.Start(2, "engine_loop", 2.f, 1.9f, 1.f, 1.f, true);
  s = Mix(0.5f);
  EXPECT_GT(Energy(s, 200, 500), 1.f);  // wrapped round instead of ending
  mixer.SetVolume(2, 0.f);
  s = Mix(0.2f);
  EXPECT_LT(Energy(s, 50, 200), 1e-3f);  // silent after the fade of one buffer
  mixer.SetVolume(2, 1.f);
  mixer.SetPaused(2, true);
  EXPECT_FLOAT_EQ(Energy(Mix(0.2f), 0, 200), 0.f);
  EXPECT_EQ(mixer.voiceCount(), 1);
  mixer.Stop(2);
  Mix(0.1f);
  EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST_F(MixerTest, AClipStillBeingMadeKeepsTime) {
  // The music is made on the worker; the voice plays silently meanwhile and still ends
  // when its length has passed.
  mixer.Start(3, "menu_music", 32.f, 31.5f, 1.f, 1.f, false);
  Mix(0.6f);
  EXPECT_EQ(mixer.voiceCount(), 0);
  // Once made, a voice comes in where it should be.
  for (int i = 0; i < 400 && !bank.Find("menu_music"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_NE(bank.Find("menu_music"), nullptr);
  mixer.Start(4, "menu_music", 32.f, 0.f, 1.f, 1.f, true);
  EXPECT_GT(Energy(Mix(0.5f), 0, 500), 1.f);
}

// Where there are no threads (the browser build) the long clips wait for the loop to make
// them between frames, one a call, in the order asked for.
TEST(ClipBankWithoutWorker, MakesTheLongClipsWhenAskedOneAtATime) {
  ClipBank bank(false);
  EXPECT_FALSE(bank.MakeQueued());
  EXPECT_EQ(bank.Get("menu_music", 32.f), nullptr);
  EXPECT_EQ(bank.Get("level_music", 48.f), nullptr);
  EXPECT_NE(bank.Get("button_click", 0.08f), nullptr);  // short ones are made on the spot
  ASSERT_TRUE(bank.MakeQueued());
  EXPECT_NE(bank.Find("level_music"), nullptr);  // asked for last: first in line
  EXPECT_EQ(bank.Find("menu_music"), nullptr);
  ASSERT_TRUE(bank.MakeQueued());
  EXPECT_NE(bank.Find("menu_music"), nullptr);
  EXPECT_FALSE(bank.MakeQueued());
}

}  // namespace
}  // namespace bl
