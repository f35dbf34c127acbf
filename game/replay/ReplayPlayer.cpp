/*
 * Plays a recorded drive back through a real engine. Check tells whether it fits this build and
 * content; Begin restores the starting state and loads the scene; then each Step takes a frame
 * from Next and hands it to Feed, which applies it and ticks. Seek moves to a frame by stepping,
 * starting over on a new engine to go back. The player keeps only a pointer to the Replay, which
 * must outlive its use.
 */
#include "game/replay/ReplayPlayer.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/MemoryStore.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"

namespace bl {

// An empty result means the drive can be played. The order matters: the mode must be found before
// its level count is read, and the index is checked before it picks a file.
std::string ReplayPlayer::Check(const Replay& r, const std::string& contentDir) {
  if (r.gameVersion != GameVersion()) {
    return fmt::format("the replay was recorded by version {} of the game, this is {}", r.gameVersion, GameVersion());
  }
  const Mode* mode = ModeCatalogue::Get().Find(r.mode);
  if (!mode) return fmt::format("the replay's mode \"{}\" is not in this game's modes", r.mode);
  if (r.levelIndex >= mode->levelCount()) {
    return fmt::format("the replay's level {} of \"{}\" is not in this game (it has {})", r.levelIndex + 1, r.mode,
                       mode->levelCount());
  }
  // levelCount() may exceed the list of files; such a level has the name "" and matches only a
  // replay that recorded no file.
  const std::string file = r.levelIndex < static_cast<int>(mode->levels.size()) ? mode->levels[r.levelIndex] : "";
  if (file != r.levelFile) {
    return fmt::format("level {} of \"{}\" is now the file {}, the replay drove {}", r.levelIndex + 1, r.mode,
                       file.empty() ? "(none)" : file, r.levelFile.empty() ? "(none)" : r.levelFile);
  }
  if (HashFile(mode->LevelPath(contentDir, r.levelIndex)) != r.levelHash) {
    return fmt::format("the level file {} has changed since the replay was recorded", file);
  }
  if (HashFile(contentDir + "/scenes/" + r.mode + ".json") != r.sceneHash) {
    return fmt::format("the scene of \"{}\" has changed since the replay was recorded", r.mode);
  }
  return {};
}

bool ReplayPlayer::Begin(Engine& engine, const Replay& r, std::string& error, const std::function<void()>& storeReady) {
  replay_ = &r;
  frame_ = 0;
  played_ = 0;
  total_ = 0;
  for (const Replay::Frame& f : r.frames) total_ += f.seconds;
  // Progress is read from and written to memory during playback, starting with the recorded
  // entries.
  auto store = std::make_unique<MemoryStore>();
  for (const KeyValueStore::Entry& e : r.store) {
    if (e.isString) store->SetString(e.key, e.stringValue);
    else store->SetInt(e.key, e.intValue);
  }
  engine.SetStore(std::move(store));
  // Runs with the recorded store in place but before the scene loads, so what it sets up is there
  // when the level wakes.
  if (storeReady) storeReady();
  Screen::SetSize(r.screenWidth, r.screenHeight);
  // Unset and empty are different states here, so a drive with no mode chosen must reset the
  // value, not store "".
  if (r.handOver.modeChosen) MenuManagerStatics::modeLoaded = r.handOver.modeLoaded;
  else MenuManagerStatics::modeLoaded.reset();
  MenuManagerStatics::currentLevelNum = r.handOver.currentLevelNum;
  MenuManagerStatics::currentCarNum = r.handOver.currentCarNum;
  MenuManagerStatics::gameLaunched = r.handOver.gameLaunched;
  using S = LevelSelectionNewStatics;
  // Flags of 9 (8 + 1) turn on basicMode1Status and oneTouchModeStatus and turn the other three
  // off.
  S::basicMode1Status = r.handOver.levelSetFlags & 1;
  S::basicMode2Status = r.handOver.levelSetFlags & 2;
  S::basicMode3Status = r.handOver.levelSetFlags & 4;
  S::oneTouchModeStatus = r.handOver.levelSetFlags & 8;
  S::drivingModeStatus = r.handOver.levelSetFlags & 16;
  ChapterSelectionStatics::modeNum = r.handOver.chapterModeNum;

  SceneManager& scenes = engine.scenes();
  // The clocks and the seed as the level woke when it was recorded.
  scenes.SetActivationListener([&engine, &r](const std::string&) {
    // Starting from the engine's own state leaves fields that a replay does not record as they
    // are.
    TimeState t = engine.time();
    t.time = r.clock.time;
    t.unscaledTime = r.clock.unscaledTime;
    t.fixedTime = r.clock.fixedTime;
    t.timeScale = r.clock.timeScale;
    t.frameCount = r.clock.frameCount;
    engine.RestoreClock(t, r.clock.accumulator, r.clock.pausedRealTime);
    engine.random().Seed(r.seed);
  });
  const bool loaded = scenes.LoadScene(r.mode);
  // Removed before the result is checked, so that no later scene load, such as a restart within
  // the drive, sets the clock and seed back again.
  scenes.SetActivationListener(nullptr);
  if (!loaded) {
    error = scenes.lastError();
    return false;
  }
  return true;
}

bool ReplayPlayer::Seek(std::unique_ptr<Engine>& engine, size_t target, const EngineMaker& make, std::string& error,
                        const std::function<void()>& storeReady) {
  if (!replay_) return false;
  target = std::min(target, frameCount());
  // From frame 300, a target of 500 steps 200 frames on; a target of 100 builds a new engine and
  // steps 100 frames from the start. References to the old engine are invalid afterwards.
  if (target < frame_) {
    const Replay* r = replay_;
    engine.reset();  // one engine at a time: the statics and the scene's instances are shared
    engine = make();
    if (!Begin(*engine, *r, error, storeReady)) return false;
  }
  while (frame_ < target) Step(*engine);
  return true;
}

const Replay::Frame* ReplayPlayer::Next() {
  if (!replay_ || done()) return nullptr;
  // played_ counts a frame as it is handed out, before it is ticked.
  played_ += replay_->frames[frame_].seconds;
  return &replay_->frames[frame_++];
}

void ReplayPlayer::Feed(Engine& engine, const Replay::Frame& f, const std::function<void(double)>& tick) {
  // Events and the pause state go in before the tick, since that is the tick they belong to.
  for (const InputEvent& e : f.events) engine.input().Push(e);
  engine.ForceNextFramePause(f.pause);
  if (!f.inputToAd()) {
    tick(f.seconds);
    return;
  }
  // The events still reach engine.input(), but with no dispatcher no widget sees them. It is put
  // back after this one tick.
  InputDispatcher* widgets = engine.inputDispatcher();
  engine.SetInputDispatcher(nullptr);
  tick(f.seconds);
  engine.SetInputDispatcher(widgets);
}

bool ReplayPlayer::Step(Engine& engine) {
  const Replay::Frame* f = Next();
  if (!f) return false;
  // Feed takes the tick as a function so that a caller can wrap its own work around it; here it is
  // the plain engine tick.
  Feed(engine, *f, [&engine](double s) { engine.Tick(s); });
  return true;
}

}  // namespace bl
