#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "backend/audio/VoiceMixer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/gameplay/GameManager.h"
#include "game/modules/GameModules.h"
#include "packages/vehicle/CarController.h"

namespace bl::test {
namespace {

struct Loudness {
  float peak = 0.f, rms = 0.f;
};

// What the device would play: the clips mixed as the game's sources set them.
Loudness Mix(ClipBank& bank, const std::vector<std::tuple<std::string, float, float>>& voices, float seconds) {
  VoiceMixer mixer(bank);
  uint32_t id = 1;
  for (const auto& [clip, volume, pitch] : voices) {
    auto c = AudioClip::Find(clip);
    EXPECT_TRUE(c) << clip;
    if (!c) continue;
    // Long clips (the music) are made on the bank's worker: wait for them.
    for (int i = 0; i < 2000 && !bank.Get(clip, c->length); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    mixer.Start(id++, clip, c->length, 0.f, volume, pitch, true);
  }
  constexpr int kRate = 48000, kBlock = 1024;
  std::vector<float> out(kBlock * 2);
  Loudness l;
  double sum = 0;
  long n = 0;
  for (int done = 0; done < seconds * kRate; done += kBlock) {
    mixer.Mix(out.data(), kBlock, kRate);
    if (done < kBlock * 2) continue;  // the volumes glide in over the first buffer
    for (float s : out) {
      l.peak = std::max(l.peak, std::abs(s));
      sum += double(s) * s;
      ++n;
    }
  }
  l.rms = n ? static_cast<float>(std::sqrt(sum / n)) : 0.f;
  return l;
}

float Db(float x) { return 20.f * std::log10(std::max(x, 1e-6f)); }

// The driving sounds at the volumes the content gives them: each one heard over the engine
// and the music, none drowning the others, and all of them together loud but unclipped.
TEST(SoundMix, TheDrivingSoundsAreBalancedAndTheirMixNeverClips) {
  RegisterGameModules();
  Log::SetConsoleEnabled(false);
  Harness h;
  h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  MenuManagerStatics::modeLoaded = "Career";
  MenuManagerStatics::currentLevelNum = 2;
  ASSERT_TRUE(h.LoadScene("Career")) << h.scenes().lastError();
  h.Frame();
  ASSERT_TRUE(GameManager::instance && GameManager::instance->musicSource);
  const float music = GameManager::instance->musicSource->volume;
  const auto* car = GameManager::instance->cars.at(0)->GetComponent<CarController>();
  ASSERT_NE(car, nullptr);
  GameObject* crossing = SceneLoader::InstantiatePrefab("traffic/PedestrianCrossing");
  ASSERT_NE(crossing, nullptr);
  GameObject* release = crossing->FindChild("Release");
  ASSERT_NE(release, nullptr);
  const auto* beeps = release->GetComponent<AudioSource>();
  ASSERT_NE(beeps, nullptr);
  ResetHandOverState();
  Log::SetConsoleEnabled(true);

  ClipBank bank;
  const float seconds = 2.f;
  const Loudness engine = Mix(bank, {{"engine_loop", car->maxEngineSoundVolume, car->maxEnginePitch}}, seconds);
  const Loudness idle = Mix(bank, {{"engine_loop", car->idleEngineVolume, car->minEnginePitch}}, seconds);
  const Loudness squeal = Mix(bank, {{"tyre_squeal", car->maxSquealVolume, 1.15f}}, seconds);
  const Loudness clunk = Mix(bank, {{"gear_clunk", car->gearVolume, 1.f}}, 0.25f);
  const Loudness beep = Mix(bank, {{"crossing_beep", beeps->volume, 1.f}}, seconds);
  const Loudness song = Mix(bank, {{"level_music", music, 1.f}}, seconds);
  struct Row {
    const char* what;
    Loudness l;
  };
  for (const Row& r : {Row{"full revs", engine}, Row{"idle", idle}, Row{"squeal", squeal}, Row{"clunk", clunk},
                       Row{"crossing", beep}, Row{"music", song}}) {
    SCOPED_TRACE(r.what);
    EXPECT_GT(r.l.peak, 0.02f) << "heard at all";
    EXPECT_LT(r.l.peak, 0.9f) << "alone it leaves room for the rest";
  }
  // The engine at full revs leads; idle sits under it; the music stays behind the driving.
  EXPECT_GT(Db(engine.rms) - Db(idle.rms), 3.f);
  EXPECT_LT(Db(song.rms), Db(engine.rms));
  // A squeal and the crossing's beeps carry over the engine at full revs (within 6 dB of it,
  // and no more than 6 dB over it), the clunk over the idle.
  for (const Row& r : {Row{"squeal", squeal}, Row{"crossing", beep}}) {
    SCOPED_TRACE(r.what);
    EXPECT_GT(Db(r.l.rms), Db(engine.rms) - 6.f);
    EXPECT_LT(Db(r.l.rms), Db(engine.rms) + 6.f);
  }
  EXPECT_GT(Db(clunk.peak), Db(idle.peak));
  // All at once: loud, not clipped (the limiter barely touches it).
  const Loudness all = Mix(bank,
                           {{"engine_loop", car->maxEngineSoundVolume, car->maxEnginePitch},
                            {"tyre_squeal", car->maxSquealVolume, 1.15f},
                            {"crossing_beep", beeps->volume, 1.f},
                            {"level_music", music, 1.f}},
                           seconds);
  EXPECT_LT(all.peak, 0.99f);
  EXPECT_GT(Db(all.rms), -24.f);
  EXPECT_LT(Db(all.rms), -8.f);
  std::printf("dBFS rms/peak: engine %.1f/%.1f idle %.1f/%.1f squeal %.1f/%.1f clunk %.1f/%.1f beep %.1f/%.1f "
              "music %.1f/%.1f all %.1f/%.1f\n",
              Db(engine.rms), Db(engine.peak), Db(idle.rms), Db(idle.peak), Db(squeal.rms), Db(squeal.peak),
              Db(clunk.rms), Db(clunk.peak), Db(beep.rms), Db(beep.peak), Db(song.rms), Db(song.peak), Db(all.rms),
              Db(all.peak));
}

}  // namespace
}  // namespace bl::test
