#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/core/UserSettings.h"

namespace bl {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineConfig config) : random_(config.seed) {
  previous_ = gCurrent;
  gCurrent = this;
  store_ = std::make_unique<MemoryStore>();
  UserSettings::SetCurrent(UserSettings::Read(*store_));  // a new game starts from its own store
  scheduler_ = std::make_unique<Scheduler>();
  world_ = std::make_unique<World>();
  if (const char* dir = std::getenv("BAYLINE_CONTENT_DIR")) {
    contentDir_ = dir;
  } else {
    contentDir_ = BAYLINE_CONTENT_DIR;
  }
}

Engine::~Engine() {
  gCurrent = this;
  // Every OnDisable and OnDestroy runs while the whole engine stands: a hook may reach the
  // world, the scenes, the store or any extension, as it may at a scene unload.
  world_->UnloadAll();
  scenes_.reset();
  world_.reset();
  while (!extensions_.empty()) {
    auto last = std::move(extensions_.back());
    extensions_.pop_back();
    last.second.reset();  // may look up the extensions made before it
  }
  scheduler_->Clear();
  scheduler_.reset();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::SetStore(std::unique_ptr<KeyValueStore> store) {
  store_ = store ? std::move(store) : std::make_unique<MemoryStore>();
  UserSettings::SetCurrent(UserSettings::Read(*store_));
}

void Engine::AddMotion(MotionSystem* m, MotionSystem::Order order) {
  auto at = std::upper_bound(motion_.begin(), motion_.end(), order,
                             [](MotionSystem::Order o, const auto& e) { return o < e.first; });
  motion_.insert(at, {order, m});
}

void Engine::RemoveMotion(MotionSystem* m) {
  std::erase_if(motion_, [m](const auto& e) { return e.second == m; });
}

// The frame, step by step.
void Engine::Tick(double realSeconds) {
  inFrame_ = true;
  framePause_ = 0;
  AdvanceTime(realSeconds, PausedAt(0));  // 1. clocks
  input_.BeginFrame();          // 2. input, then pointer events to widgets and colliders
  if (dispatcher_) dispatcher_->Dispatch(input_);
  const bool paused = PausedAt(1);
  world_->SetGamePaused(paused);
  StepPhysics();                // 3. fixed steps: (pending Starts,) FixedUpdate, physics, contacts, waits
  world_->RunStarts();          // 4. Start, then Update
  world_->RunUpdates();
  if (!paused) scheduler_->RunTimed();  // 5. routines and scheduled calls
  AdvanceMotion(PausedAt(2));   // 6. tweens, animations, particles
  world_->RunLateUpdates();     // 7. LateUpdate
  if (scenes_) scenes_->Advance();  // 8. scene loading and swaps
  Render();                     // 9. cameras, then the overlay
  if (!paused) scheduler_->RunEndOfFrame();  // 10. end-of-frame waits
  world_->FlushDestroyed();     // 11. deferred destruction
  forcedPause_.reset();
  inFrame_ = false;
}

bool Engine::PausedAt(int stage) {
  const bool paused = forcedPause_ ? ((*forcedPause_ >> stage) & 1) != 0 : gamePaused();
  if (paused) framePause_ |= static_cast<uint8_t>(1 << stage);
  return paused;
}

void Engine::AdvanceTime(double realSeconds, bool paused) {
  double real = std::clamp(realSeconds, 0.0, static_cast<double>(TimeState::kMaxDeltaTime));
  time_.unscaledDeltaTime = static_cast<float>(real);
  time_.unscaledTime += real;
  if (paused) {
    // Real time goes on for what runs over a paused game; the game's clocks stand.
    time_.deltaTime = 0;
    pausedRealTime_ += real;
  } else {
    time_.deltaTime = static_cast<float>(real * time_.timeScale);
    time_.time += real * time_.timeScale;
  }
  ++time_.frameCount;
  scheduler_->SetClock(time_.frameCount, time_.time, time_.unscaledTime - pausedRealTime_);
}

void Engine::StepPhysics() {
  if (time_.timeScale <= 0) return;
  accumulator_ += time_.deltaTime;
  const double step = TimeState::kFixedDeltaTime;
  float frameDelta = time_.deltaTime;
  // A behaviour made between frames starts before the frame's first physics step, so that
  // it gets FixedUpdate in its first frame like everything else that exists by then.
  if (accumulator_ + 1e-7 >= step) world_->RunStarts();
  while (accumulator_ + 1e-7 >= step) {
    accumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    time_.deltaTime = TimeState::kFixedDeltaTime;
    world_->RunFixedUpdates();
    if (physics_) physics_->Step(TimeState::kFixedDeltaTime);
    scheduler_->RunPhysicsStep();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void Engine::RestoreClock(const TimeState& clock, double physicsRemainder, double pausedRealTime) {
  time_ = clock;
  time_.inFixedStep = false;
  accumulator_ = physicsRemainder;
  pausedRealTime_ = pausedRealTime;
  scheduler_->SetClock(time_.frameCount, time_.time, time_.unscaledTime - pausedRealTime_);
}

float Engine::stepFraction() const {
  return static_cast<float>(std::clamp(accumulator_ / TimeState::kFixedDeltaTime, 0.0, 1.0));
}

void Engine::AdvanceMotion(bool paused) {
  auto systems = motion_;
  const float unscaled = paused ? 0.f : time_.unscaledDeltaTime;
  for (auto& [order, m] : systems) m->Advance(time_.deltaTime, unscaled);
}

void Engine::Render() {
  if (renderer_) renderer_->Render(*world_);
}

// Static facades.

double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
void Time::SetTimeScale(float s) { Engine::Current().time().timeScale = std::max(0.f, s); }
uint64_t Time::frameCount() { return Engine::Current().time().frameCount; }

Random& Random::Global() { return Engine::Current().random(); }

}  // namespace bl
