// Recorded drives played again: in a window and headless alike, back and forth.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/StateDump.h"
#include "app/tests/GameProcess.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/common/HandOverState.h"
#include "game/modules/GameModules.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/replay/ReplayGhost.h"
#include "game/replay/ReplayLibrary.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {
namespace fs = std::filesystem;

// A state dump without the objects the app adds for itself (the reloader, the error notice)
// and the ads, which a replay does without.
std::string SceneState(const std::string& dump) {
  std::stringstream in(dump), out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("\"path\":\"Level Reloader") != std::string::npos ||
        line.find("\"path\":\"Content Error") != std::string::npos || line.find("\"path\":\"AdSdk") != std::string::npos ||
        line.find("\"path\":\"House Ads") != std::string::npos) {
      continue;
    }
    if (!line.empty() && line.back() == ',') line.pop_back();  // the last object drops its comma
    out << line << '\n';
  }
  return out.str();
}

class ReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameModules();
    Log::SetConsoleEnabled(false);
    std::string tmpl = (fs::temp_directory_path() / "bayline-replay-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    ResetHandOverState();
    Screen::SetSize(1280, 720);
    fs::remove_all(dir_);
  }

  static std::unique_ptr<Engine> NewEngine() {
    auto e = std::make_unique<Engine>(EngineConfig{11});
    e->SetContentDir(BAYLINE_CONTENT_DIR);
    return e;
  }

  // A keyboard drive of "Advanced" level 1 recorded in this process: throttle, a swerve
  // and a brake, frame times as uneven as a window's. With `ghost`, that drive's ghost
  // rides along; `state` gets the scene at the end.
  Replay RecordDrive(const Replay* ghost = nullptr, std::string* state = nullptr) {
    std::unique_ptr<Engine> e = NewEngine();
    auto& rec = e->Extension<ReplayRecorder>();
    rec.Install();
    if (ghost) rec.SetBestSource([ghost](const std::string&, int) { return std::optional<Replay>(*ghost); });
    MenuManagerStatics::modeLoaded = "Advanced";
    MenuManagerStatics::currentLevelNum = 0;
    EXPECT_TRUE(e->scenes().LoadScene("Advanced")) << e->scenes().lastError();
    using T = InputEvent::Type;
    double carry = 0;
    InputDispatcher* widgets = nullptr;
    for (int f = 1; f <= 420; ++f) {
      if (f == 70) e->input().Push({T::KeyDown, Key::Up});
      if (f == 150) e->input().Push({T::KeyDown, Key::Right});
      if (f == 190) e->input().Push({T::KeyUp, Key::Right});
      if (f == 300) e->input().Push({T::KeyUp, Key::Up});
      if (f == 305) e->input().Push({T::KeyDown, Key::Down});
      double dt = QuantizeFrameSeconds(1.0 / 60.0 + 0.0031 * ((f * 7) % 5 - 2) / 2, carry);
      if (f == 100) dt = 1.2;  // the window stalled
      // A full-screen ad holds the game for a second and takes the clicks (no widget of the
      // game hears them); the player taps it and presses a key.
      if (f == 200) {
        e->PauseGame();
        widgets = e->inputDispatcher();
        e->SetInputDispatcher(nullptr);
      }
      if (f == 230) e->input().Push({T::PointerDown, Key::None, 0, {640, 360}});
      if (f == 232) e->input().Push({T::PointerUp, Key::None, 0, {640, 360}});
      if (f == 240) e->input().Push({T::KeyDown, Key::Left});
      if (f == 262) {
        e->ResumeGame();
        e->SetInputDispatcher(widgets);
      }
      if (f == 280) e->input().Push({T::KeyUp, Key::Left});
      e->Tick(dt);
      rec.AfterFrame(dt);
    }
    if (state) *state = SceneState(DumpState(*e));
    rec.Finish();
    EXPECT_NE(rec.last(), nullptr);
    return rec.last() ? *rec.last() : Replay{};
  }

  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(ReplayTest, GoingBackAndOnLandsOnTheFrameThatPlayingStraightThroughReaches) {
  std::string recorded;
  const Replay drive = RecordDrive(nullptr, &recorded);
  ASSERT_EQ(drive.frames.size(), 420u);
  ASSERT_GE(drive.track.size(), 30u);  // 7 s at 5 a second
  EXPECT_GT(glm::length(drive.track.back().position - drive.track.front().position), 2.f) << "the car did not move";

  // Straight through to frame 300.
  std::string straight;
  {
    std::unique_ptr<Engine> e = NewEngine();
    ReplayPlayer p;
    std::string err;
    ASSERT_TRUE(p.Begin(*e, drive, err)) << err;
    while (p.frame() < 300) p.Step(*e);
    straight = SceneState(DumpState(*e));
    while (p.Step(*e)) {
    }
    EXPECT_EQ(SceneState(DumpState(*e)), recorded) << "played to its end, the drive ends as it did";
  }
  // On to 400, back to 120, on to 300; then back to the start and on again.
  std::unique_ptr<Engine> e = NewEngine();
  ReplayPlayer p;
  std::string err;
  ASSERT_TRUE(p.Begin(*e, drive, err)) << err;
  for (size_t target : {400u, 120u, 300u}) ASSERT_TRUE(p.Seek(e, target, NewEngine, err)) << err;
  EXPECT_EQ(SceneState(DumpState(*e)), straight);
  ASSERT_TRUE(p.Seek(e, 0, NewEngine, err));
  ASSERT_TRUE(p.Seek(e, 300, NewEngine, err));
  EXPECT_EQ(SceneState(DumpState(*e)), straight);
}

TEST_F(ReplayTest, AReplayOfAnotherVersionOrAChangedLevelIsRefusedNamingWhatDiffers) {
  const Replay drive = RecordDrive();
  std::unique_ptr<Engine> e = NewEngine();
  EXPECT_EQ(ReplayPlayer::Check(drive, BAYLINE_CONTENT_DIR), "");
  struct Case {
    const char* what;
    void (*change)(Replay&);
    const char* names;
  };
  const std::vector<Case> cases = {
      {"another version", [](Replay& r) { r.gameVersion = "0.0.1"; }, "version 0.0.1"},
      {"a changed level file", [](Replay& r) { r.levelHash ^= 1; }, "advanced/01.json has changed"},
      {"a changed mode scene", [](Replay& r) { r.sceneHash ^= 1; }, "scene of \"Advanced\" has changed"},
      {"a level the mode lost", [](Replay& r) { r.levelIndex = 99; }, "level 100 of \"Advanced\""},
      {"an unknown mode", [](Replay& r) { r.mode = "Rally"; }, "\"Rally\""},
  };
  for (const Case& c : cases) {
    Replay r = drive;
    c.change(r);
    std::string why = ReplayPlayer::Check(r, BAYLINE_CONTENT_DIR);
    EXPECT_NE(why.find(c.names), std::string::npos) << c.what << ": " << why;
    EXPECT_EQ(why.find('\n'), std::string::npos) << c.what;
  }
}

TEST_F(ReplayTest, TheLibraryKeepsTheLastAndTheFastestClearedDrivePerLevel) {
  ReplayLibrary lib(dir_.string());
  Replay r = RecordDrive();
  r.cleared = true;
  r.seconds = 30;
  lib.Add(r);
  r.seconds = 40;
  r.coinsAfter = 1;
  lib.Add(r);  // slower: the last, not the best
  Replay best, last;
  std::string err;
  ASSERT_TRUE(Replay::ReadFile(lib.BestPath("Advanced", 0), best, err)) << err;
  ASSERT_TRUE(Replay::ReadFile(lib.LastPath("Advanced", 0), last, err)) << err;
  EXPECT_EQ(best.seconds, 30.f);
  EXPECT_EQ(last.seconds, 40.f);
  r.cleared = false;
  r.seconds = 5;
  lib.Add(r);  // a drive that did not clear is never the best
  ASSERT_TRUE(Replay::ReadFile(lib.BestPath("Advanced", 0), best, err));
  EXPECT_EQ(best.seconds, 30.f);
  std::string kept;
  ASSERT_TRUE(lib.Keep(r, kept, err)) << err;
  EXPECT_TRUE(fs::exists(kept));
  EXPECT_EQ(lib.List().size(), 3u);
}

TEST_F(ReplayTest, TheGhostFollowsTheBestDriveAndNeverTouchesThePlayersCar) {
  Replay best = RecordDrive();
  best.cleared = true;
  std::string alone, beside;
  RecordDrive(nullptr, &alone);
  {
    // The ghost's own objects aside, the level ends as it does without one.
    std::unique_ptr<Engine> e = NewEngine();
    auto& rec = e->Extension<ReplayRecorder>();
    rec.Install();
    rec.SetBestSource([&best](const std::string&, int) { return std::optional<Replay>(best); });
    MenuManagerStatics::modeLoaded = "Advanced";
    MenuManagerStatics::currentLevelNum = 0;
    ASSERT_TRUE(e->scenes().LoadScene("Advanced"));
    e->Tick(1.0 / 60.0);
    rec.AfterFrame(1.0 / 60.0);
    ReplayGhost* ghost = e->world().FindObjectOfType<ReplayGhost>();
    ASSERT_NE(ghost, nullptr);
    std::vector<GameObject*> parts{ghost->gameObject()};
    for (size_t i = 0; i < parts.size(); ++i) {
      EXPECT_EQ(parts[i]->GetComponent<Rigidbody>(), nullptr);
      EXPECT_EQ(parts[i]->GetComponent<Collider>(), nullptr) << parts[i]->path();
      EXPECT_NE(parts[i]->tag(), "Player");
      for (int k = 0; k < parts[i]->transform().childCount(); ++k) parts.push_back(parts[i]->transform().GetChild(k)->gameObject());
    }
    EXPECT_GT(parts.size(), 5u) << "the ghost has the car's look";
    // Between two samples of the track it is on the line between them.
    const Replay::Pose a = ghost->PoseAt(2.0), b = ghost->PoseAt(2.2), mid = ghost->PoseAt(2.1);
    EXPECT_NEAR(glm::length(mid.position - (a.position + b.position) * 0.5f), 0.f, 1e-3f);
    // The pause panel's switch hides it, and the choice is kept.
    ReplayGhost::SetEnabled(false);
    EXPECT_FALSE(ghost->gameObject()->activeSelf());
    EXPECT_EQ(e->store().GetInt("Ghost", 1), 0);
    ReplayGhost::SetEnabled(true);
    EXPECT_TRUE(ghost->gameObject()->activeSelf());
  }
  RecordDrive(&best, &beside);
  std::stringstream in(beside);
  std::string line, withoutGhost;
  while (std::getline(in, line)) {
    if (line.find("\"path\":\"Ghost") == std::string::npos) withoutGhost += line + "\n";
  }
  EXPECT_NE(beside, withoutGhost) << "no ghost was there";
  EXPECT_EQ(SceneState(withoutGhost), alone);
}

// The real executable: a drive in a window (frame times from the clock) played again
// headless ends in the same state, bit for bit, with the same progress and coins.
TEST_F(ReplayTest, AWindowedDriveReplayedHeadlessEndsInTheSameStateBitForBit) {
  REQUIRE_XVFB();
  const std::string data = In("data"), script = In("keys.txt"), w = In("windowed.json"), h = In("headless.json");
  fs::create_directories(data);
  // The autopilot drives to the bay; the player taps the camera button's key on the way.
  std::ofstream(script) << "30 key C\n200 key C\n";
  Result win = RunGame("--data-dir " + Quote(data) + " --mode Advanced --level 1 --autodrive --exit-on-cleared " +
                           "--seconds 60 --input-script " + Quote(script) + " --dump-state " + Quote(w),
                       true, In("w.log"));
  ASSERT_EQ(win.code, 0) << win.output;
  const std::string file = data + "/replays/Advanced-01-best.blr";
  ASSERT_TRUE(fs::exists(file)) << win.output;
  Result head = RunGame("--headless --replay " + Quote(file) + " --dump-state " + Quote(h), false, In("h.log"));
  ASSERT_EQ(head.code, 0) << head.output;
  EXPECT_NE(head.output.find("level 1: "), std::string::npos) << head.output;
  EXPECT_NE(head.output.find(", cleared, 100 coins"), std::string::npos) << head.output;
  const std::string a = SceneState(ReadFile(w)), b = SceneState(ReadFile(h));
  EXPECT_NE(a.find("\"coins\":100"), std::string::npos);
  EXPECT_EQ(a, b);
}

TEST_F(ReplayTest, AMalformedOrForeignReplayIsRefusedWithOneLineAndStatusTwo) {
  const std::string bad = In("bad.blr");
  std::ofstream(bad) << "BLRP\x01garbage";
  for (const std::string& file : {bad, In("missing.blr"), dir_.string()}) {
    Result r = RunGame("--headless --replay " + Quote(file), false, In("r.log"));
    EXPECT_EQ(r.code, 2) << file << ": " << r.output;
    EXPECT_NE(r.output.find("--replay"), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

}  // namespace
}  // namespace bl::test
