#include "game/replay/ReplayRecorder.h"

#include <algorithm>
#include <chrono>
#include <ctime>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/gameplay/GuiManager.h"
#include "game/levels/ModeLevels.h"
#include "game/replay/ReplayGhost.h"

namespace bl {
namespace {

std::string UtcNow() {
  std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return buf;
}

uint8_t LevelSetFlags() {
  using S = LevelSelectionNewStatics;
  return static_cast<uint8_t>(S::basicMode1Status | S::basicMode2Status << 1 | S::basicMode3Status << 2 |
                              S::oneTouchModeStatus << 3 | S::drivingModeStatus << 4);
}

}  // namespace

void ReplayRecorder::Install() {
  engine_.scenes().SetActivationListener([this](const std::string& scene) { OnSceneActivating(scene); });
}

void ReplayRecorder::OnSceneActivating(const std::string& scene) {
  if (current_) End();
  const Mode* mode = ModeCatalogue::Get().Find(scene);
  // A driving mode's scene opened from the menu or the command line: a drive begins.
  if (!mode || !MenuManagerStatics::modeLoaded || *MenuManagerStatics::modeLoaded != scene) return;
  const int level = MenuManagerStatics::currentLevelNum;
  if (level < 0 || level >= mode->levelCount()) return;
  // A designer's --level-file plays in the level's place: its drives are not kept.
  if (ModeLevels::override_) return;

  Replay r;
  r.gameVersion = GameVersion();
  r.levelFile = level < static_cast<int>(mode->levels.size()) ? mode->levels[level] : std::string();
  r.levelHash = HashFile(mode->LevelPath(engine_.contentDir(), level));
  r.sceneHash = HashFile(engine_.contentDir() + "/scenes/" + scene + ".json");
  r.mode = scene;
  r.levelIndex = level;
  r.car = MenuManagerStatics::currentCarNum;
  r.autopilot = autopilot_;
  r.screenWidth = Screen::width();
  r.screenHeight = Screen::height();
  // The level's own generator: what it draws no longer depends on what came before it.
  r.seed = engine_.random().NextSeed();
  engine_.random().Seed(r.seed);
  const TimeState& t = engine_.time();
  r.clock = {t.time, t.unscaledTime, t.fixedTime, engine_.physicsRemainder(), engine_.pausedRealTime(), t.timeScale,
             t.frameCount};
  r.handOver.modeChosen = MenuManagerStatics::modeLoaded.has_value();
  r.handOver.modeLoaded = MenuManagerStatics::modeLoaded.value_or("");
  r.handOver.currentLevelNum = MenuManagerStatics::currentLevelNum;
  r.handOver.currentCarNum = MenuManagerStatics::currentCarNum;
  r.handOver.gameLaunched = MenuManagerStatics::gameLaunched;
  r.handOver.levelSetFlags = LevelSetFlags();
  r.handOver.chapterModeNum = ChapterSelectionStatics::modeNum;
  r.store = engine_.store().All();
  r.recordedAt = UtcNow();
  current_ = std::move(r);
  startTime_ = t.time;
  nextSample_ = t.time;
  scene_ = engine_.scenes().GetActiveScene().handle;
  started_ = false;
}

void ReplayRecorder::AfterFrame(double seconds) {
  if (!current_) return;
  if (engine_.scenes().GetActiveScene().handle != scene_) {
    End();
    return;
  }
  // The frame that swapped the level in belongs to the scene before it.
  if (!started_) {
    started_ = true;
    if (engine_.time().frameCount == current_->clock.frameCount) return;
  }
  if (current_->frames.size() >= Replay::kMaxFrames) {
    End();
    return;
  }
  // The engine takes at most kMaxDeltaTime of a frame (a window that stalled for a second
  // plays on as if a third of one had passed): kept as the engine took it.
  seconds = std::clamp(seconds, 0.0, static_cast<double>(TimeState::kMaxDeltaTime));
  current_->frames.push_back({seconds, engine_.input().frameEvents(), engine_.lastFramePause()});
  SampleTrack();
  if (current_->frames.size() == 1 && best_) {
    std::optional<Replay> best = best_(current_->mode, current_->levelIndex);
    // A best of another level file or version would drive somewhere else.
    if (best && best->cleared && best->levelHash == current_->levelHash && best->gameVersion == current_->gameVersion) {
      ReplayGhost::Spawn(*best);
    }
  }
  // Once cleared, the panel's stars and coins play on for a while: part of watching it.
  if (GuiManager* gui = GuiManager::instance.get(); gui && gui->levelCleared() && !current_->cleared) {
    current_->cleared = true;
    current_->seconds = static_cast<float>(engine_.time().time - startTime_);
    clearedAt_ = engine_.time().time;
  }
  if (current_->cleared && engine_.time().time - clearedAt_ >= kAfterClear) End();
}

void ReplayRecorder::SampleTrack() {
  const double now = engine_.time().time;
  if (now + 1e-9 < nextSample_) return;
  nextSample_ += 1.0 / Replay::kPoseHz;
  GameObject* car = engine_.world().FindWithTag("Player");
  Replay::Pose pose;
  if (car) {
    pose.position = car->transform().position();
    pose.rotation = car->transform().rotation();
  } else if (!current_->track.empty()) {
    pose = current_->track.back();
  }
  current_->track.push_back(pose);
}

void ReplayRecorder::Finish() {
  if (current_) End();
}

void ReplayRecorder::End() {
  Replay r = std::move(*current_);
  current_.reset();
  if (r.frames.empty()) return;
  if (!r.cleared) r.seconds = static_cast<float>(engine_.time().time - startTime_);
  r.coinsAfter = engine_.store().GetInt("coins");
  if (sink_) sink_(r);
  last_ = std::move(r);
}

}  // namespace bl
