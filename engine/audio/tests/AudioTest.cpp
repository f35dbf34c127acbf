/*
 * Plays sounds through the mixer and checks which calls reach the backend and what the sources
 * report. A recording backend turns calls into lines of text; the fixture installs it, defines two
 * clips of known length and builds sources, and the harness moves time on frame by frame. Lines
 * gather until a test takes them, so those of an earlier step must be taken or they turn up in the
 * next comparison. A second fixture writes a small clip table to disk for scenes to name clips
 * from.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/testing/Harness.h"

namespace bl {
namespace {

// Writes every backend call as a line.
class ScriptBackend : public AudioBackend {
 public:
  std::vector<std::string> calls;
  void Start(uint32_t v, const AudioClip& c, float offset, float volume, float pitch,
             bool loop) override {
    calls.push_back(fmt::format("start {} {} at {:.2f} vol {:.2f} pitch {:.1f}{}", v, c.name,
                                offset, volume, pitch, loop ? " loop" : ""));
  }
  void Stop(uint32_t v) override { calls.push_back(fmt::format("stop {}", v)); }
  void SetVolume(uint32_t v, float volume) override {
    calls.push_back(fmt::format("volume {} {:.2f}", v, volume));
  }
  void SetPitch(uint32_t v, float p) override {
    calls.push_back(fmt::format("pitch {} {:.1f}", v, p));
  }
  void SetLoop(uint32_t v, bool l) override { calls.push_back(fmt::format("loop {} {}", v, l)); }
  void SetPaused(uint32_t v, bool p) override {
    calls.push_back(fmt::format("paused {} {}", v, p));
  }
  // Hands over the lines so far and leaves the list empty, so a test sees just the calls made
  // since its last Take.
  std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    RegisterAudioComponents();
    AudioClip::Define("test_one_second", 1.f);
    AudioClip::Define("test_half_second", 0.5f);
    // The harness is a member, built before SetUp runs, so the current mixer is already there to
    // take the backend.
    AudioMixer::current().SetBackend(&backend);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }

  AudioSource* MakeSource(const std::string& name, const char* clip, bool playOnAwake = false) {
    GameObject* go = GameObject::Create(name);
    // Inactive while the fields are set: OnEnable runs once the object is active, so a source
    // added to an active object would be enabled before it had its clip and playOnAwake value.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clip = *AudioClip::Find(clip);
    s->playOnAwake = playOnAwake;
    go->SetActive(true);
    return s;
  }

  ScriptBackend backend;  // outlives the engine, whose mixer talks to it to the end
  Harness h;
};

// Runs each case to the last frame on which the clip should sound, then one more unless it loops.
// A one-second clip at pitch 2 lasts 0.5 s, or 30 frames: playing after 29, ended after 30.
TEST_F(AudioTest, AClipPlaysForItsLengthOverPitchOnRealTime) {
  struct Case {
    const char* clip;
    bool loop;
    float pitch;
    float timeScale;
    int framesStillPlaying;  // at 60 per second
  };
  const Case cases[] = {
      {"test_one_second", false, 1.f, 1.f, 59},
      {"test_one_second", false, 2.f, 1.f, 29},
      {"test_half_second", false, 1.f, 0.f, 29},  // a frozen game does not hold sound
      {"test_half_second", true, 1.f, 1.f, 600},  // a loop never ends by itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(
        fmt::format("{} loop {} pitch {} timeScale {}", c.clip, c.loop, c.pitch, c.timeScale));
    Time::SetTimeScale(c.timeScale);
    AudioSource* s = MakeSource("Source", c.clip);
    s->loop = c.loop;
    s->pitch = c.pitch;
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    h.RunFrames(c.framesStillPlaying);
    EXPECT_TRUE(s->isPlaying());
    if (c.loop) {
      // 600 frames are 10 seconds, twenty passes of the half-second clip, so an unwrapped position
      // would be far beyond 0.5.
      EXPECT_LT(s->time(), 0.5f) << "a loop wraps round";
    } else {
      h.Frame();
      EXPECT_FALSE(s->isPlaying());
      EXPECT_EQ(s->time(), 0.f);
    }
    h.world().DestroyImmediate(s->gameObject());
    Time::SetTimeScale(1.f);
  }
}

TEST_F(AudioTest, VolumeIsSourceTimesListenerAndMuteSilencesWithoutStopping) {
  AudioSource* s = MakeSource("Music", "test_one_second");
  s->loop = true;
  s->volume = 0.5f;
  s->Play();
  EXPECT_EQ(backend.Take(),
            (std::vector<std::string>{"start 1 test_one_second at 0.00 vol 0.50 pitch 1.0 loop"}));

  AudioListener::SetVolume(0.2f);  // paused game
  EXPECT_EQ(backend.Take(), (std::vector<std::string>{"volume 1 0.10"})) << "applies at once";
  AudioListener::SetVolume(1.f);
  backend.Take();

  s->mute = true;
  // Changes to the source's own fields reach the backend when a frame runs, and only what differs
  // is sent: muting gives a volume line but no pitch line.
  h.Frame();
  EXPECT_EQ(backend.Take(), (std::vector<std::string>{"volume 1 0.00"}));
  EXPECT_TRUE(s->isPlaying()) << "muted sources play on";

  s->mute = false;
  s->volume = 3.f;  // out of range: heard at full volume
  s->pitch = 1.5f;
  h.Frame();
  EXPECT_EQ(backend.Take(), (std::vector<std::string>{"volume 1 1.00", "pitch 1 1.5"}));

  // The one-shot gets a voice of its own. Its 0.5 multiplies the source's volume after that is
  // held to 1, giving 0.50 and not 1.50; it takes the source's pitch but not its loop.
  s->PlayOneShot(*AudioClip::Find("test_half_second"), 0.5f);
  EXPECT_EQ(backend.Take(),
            (std::vector<std::string>{"start 2 test_half_second at 0.00 vol 0.50 pitch 1.5"}));

  AudioListener::SetVolume(-1.f);
  EXPECT_EQ(AudioListener::volume(), 0.f);
}

TEST_F(AudioTest, MusicAndEffectsHaveTheirOwnVolumes) {
  AudioSource* music = MakeSource("Music", "test_one_second");
  AudioSource* horn = MakeSource("Horn", "test_half_second");
  EXPECT_TRUE(AudioMixer::IsMusic("menu_music"));
  EXPECT_FALSE(AudioMixer::IsMusic("music_box"));
  music->Play();
  horn->Play();
  backend.Take();
  // The test clips are effects by name; a music clip is one whose name ends in "_music".
  AudioMixer::current().SetGroupVolumes(1.f, 0.5f);
  // The second argument is the effects' volume. Both voices play effect clips, even the one on the
  // object called Music, so both get 1 * 0.5 = 0.50.
  EXPECT_EQ(backend.Take(), (std::vector<std::string>{"volume 1 0.50", "volume 2 0.50"}));
  AudioMixer::current().SetGroupVolumes(0.f, 2.f);
  EXPECT_EQ(backend.Take(), (std::vector<std::string>{"volume 1 1.00", "volume 2 1.00"})) << "held within 0..1";
  AudioMixer::current().SetGroupVolumes(1.f, 1.f);
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndStopEndsEverything) {
  AudioSource* s = MakeSource("Menu", "test_one_second");
  s->Play();
  s->PlayOneShot(*AudioClip::Find("test_half_second"));
  s->Play();  // restarts the clip, leaves the one-shot alone
  EXPECT_EQ(backend.Take(), (std::vector<std::string>{
                                "start 1 test_one_second at 0.00 vol 1.00 pitch 1.0",
                                "start 2 test_half_second at 0.00 vol 1.00 pitch 1.0", "stop 1",
                                "start 3 test_one_second at 0.00 vol 1.00 pitch 1.0"}));
  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  auto stops = backend.Take();
  // Sorted, so the check holds in whichever order Stop ends the voices.
  std::sort(stops.begin(), stops.end());
  EXPECT_EQ(stops, (std::vector<std::string>{"stop 2", "stop 3"}));

  s->PlayOneShot(*AudioClip::Find("test_half_second"));
  EXPECT_TRUE(s->isPlaying()) << "a one-shot alone counts as playing";
  EXPECT_EQ(s->time(), 0.f) << "time is the clip's, and the clip is not playing";
  h.RunFor(0.5);
  EXPECT_FALSE(s->isPlaying());

  LogRecorder log;
  s->PlayOneShot(AudioClip{});
  EXPECT_TRUE(log.Contains("PlayOneShot was called without a clip ('Menu')"));
}

TEST_F(AudioTest, OnlyEnabledSourcesPlayAndEnablingWithPlayOnAwakeStarts) {
  AudioSource* horn = MakeSource("Car/Horn", "test_one_second", /*playOnAwake=*/true);
  EXPECT_TRUE(horn->isPlaying()) << "switched on, the horn sounds";
  horn->SetEnabled(false);
  EXPECT_FALSE(horn->isPlaying());

  LogRecorder log;
  horn->Play();
  EXPECT_FALSE(horn->isPlaying());
  EXPECT_TRUE(log.Contains("Can not play a disabled audio source ('Car/Horn')"));

  horn->SetEnabled(true);
  horn->gameObject()->SetActive(false);
  EXPECT_FALSE(horn->isPlaying()) << "deactivating its object stops it";
  horn->gameObject()->SetActive(true);
  // No frame runs between this and the check, so the voice must not wait for a frame's deferred
  // destruction to end.
  h.world().Destroy(horn->gameObject());
  EXPECT_EQ(AudioMixer::current().playing().size(), 0u);

  // Ended sounds stay in this list. The three come from MakeSource, SetEnabled(true) and
  // SetActive(true); the refused Play added none.
  ASSERT_EQ(AudioMixer::current().played().size(), 3u) << "each enable played it again";
  const PlayedSound& first = AudioMixer::current().played().front();
  EXPECT_EQ(first.clip, "test_one_second");
  EXPECT_EQ(first.source, "Car/Horn");
}

TEST_F(AudioTest, PauseHoldsTheClipWhereItIs) {
  AudioSource* s = MakeSource("Source", "test_one_second");
  s->Play();
  h.RunFrames(30);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  // Two seconds, twice the clip's length: if the position moved on during the pause, the clip
  // would be over before UnPause.
  h.RunFrames(120);
  s->UnPause();
  EXPECT_NEAR(s->time(), 0.5f, 1e-3f);
  h.RunFrames(30);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, ChangingBackendMovesPlayingVoicesOver) {
  AudioSource* s = MakeSource("Source", "test_one_second");
  s->loop = true;
  s->Play();
  h.RunFrames(30);
  ScriptBackend other;
  AudioMixer::current().SetBackend(&other);
  EXPECT_EQ(backend.Take().back(), "stop 1");
  EXPECT_EQ(other.Take(),
            (std::vector<std::string>{"start 1 test_one_second at 0.50 vol 1.00 pitch 1.0 loop"}));
  // The local backend is destroyed before the fixture's harness, so the mixer has to let go of it
  // here, which also stops the voice on it.
  AudioMixer::current().SetBackend(nullptr);
  EXPECT_EQ(other.Take(), (std::vector<std::string>{"stop 1"}));
}

class ClipTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    RegisterAudioComponents();
    dir = std::filesystem::temp_directory_path() / fmt::format("bayline_clips_{}", ::getpid());
    std::filesystem::create_directories(dir / "audio");
    // The unnamed stream closes at the end of this statement, so the table is complete on disk
    // before a test reads it.
    std::ofstream(dir / "audio/clips.json")
        << R"({"clips": [{"name": "horn", "length": 1.25, "recipe": "two tones"}]})";
    h.engine().SetContentDir(dir.string());
    // Clips cached by an earlier test could otherwise answer in place of this table.
    AudioClip::ClearCache();
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    std::filesystem::remove_all(dir);
    AudioClip::ClearCache();
  }
  std::filesystem::path dir;
  Harness h;
};

TEST_F(ClipTableTest, ScenesNameClipsFromTheTableAndUnknownNamesFailTheLoad) {
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Car", "components": [
      {"type": "AudioSource", "clip": "horn", "loop": true, "volume": 0.4}]}]})"));
  auto* s = h.Find("Car")->GetComponent<AudioSource>();
  EXPECT_EQ(s->clip, (AudioClip{"horn", 1.25f}));
  EXPECT_TRUE(s->isPlaying()) << "playOnAwake is on by default";

  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "Car", "components": [
      {"type": "AudioSource", "clip": "hron"}]}]})",
                               "Typo"));
  EXPECT_EQ(h.scenes().lastError(),
            "Typo.json: object 'Car': field 'AudioSource.clip': unknown audio clip \"hron\"");
}

TEST_F(ClipTableTest, TheGamesClipTableReads) {
  // Replaces the temporary directory with the game's content. SetUp emptied the cache and no clip
  // was looked up since, so Find has to read the table.
  h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  for (const char* name : {"engine_loop", "horn", "button_click", "coin_tick", "success_jingle",
                           "crash", "checkpoint_ping", "phone_ring", "menu_music", "level_music",
                           "car_unlock", "no_cash", "quit", "dont_quit", "win"}) {
    auto clip = AudioClip::Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_GT(clip->length, 0.f) << name;
  }
}

}  // namespace
}  // namespace bl
