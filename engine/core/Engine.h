#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Random.h"
#include "engine/core/SceneStep.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/core/KeyValueStore.h"

namespace bl {

class SceneManager;
class SceneStep;

struct EngineConfig {
  uint64_t seed = 1;
};

// One running game: the world of objects, the clocks, routines, scenes, input, the
// progress store and the plugged-in systems. There is one current engine per process
// (game code reaches it through the static facades: Time, PlayerPrefs, SceneManager...).
class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame of `realSeconds` (tests use a fixed 1/60 s).
  void Tick(double realSeconds);

  World& world() { return *world_; }
  Scheduler& scheduler() { return *scheduler_; }
  TimeState& time() { return time_; }
  SceneManager& scenes();  // made on first use (engine/scene/SceneManager.cpp)
  InputState& input() { return input_; }
  Random& random() { return random_; }

  KeyValueStore& store() { return *store_; }
  // The engine keeps the store; the default is an in-memory one.
  void SetStore(std::unique_ptr<KeyValueStore> store);

  void SetInputDispatcher(InputDispatcher* d) { dispatcher_ = d; }
  InputDispatcher* inputDispatcher() const { return dispatcher_; }
  void SetPhysics(PhysicsStepper* p) { physics_ = p; }
  PhysicsStepper* physics() const { return physics_; }
  // How far game time has gone past the last physics step, as a part of a step (0 to 1):
  // what drawing blends the last two steps' placements by.
  float stepFraction() const;
  // The game time gathered towards the next physics step: with the clocks, what a replay
  // restores to start a level exactly as it started when recorded.
  double physicsRemainder() const { return accumulator_; }
  // Real seconds the game has stood paused (its own real clock leaves them out).
  double pausedRealTime() const { return pausedRealTime_; }
  void RestoreClock(const TimeState& clock, double physicsRemainder, double pausedRealTime);
  void AddMotion(MotionSystem* m, MotionSystem::Order order);
  void RemoveMotion(MotionSystem* m);
  void SetRenderer(FrameRenderer* r) { renderer_ = r; }
  FrameRenderer* renderer() const { return renderer_; }

  // State a module keeps per engine (the UI event system, the sound mixer, the particle
  // simulation): made on first use with the engine as its argument, destroyed with the
  // engine once its world is gone (last made, first destroyed).
  template <class T>
  T& Extension() {
    if (T* t = FindExtension<T>()) return *t;
    auto made = std::make_shared<T>(*this);
    T& ref = *made;
    extensions_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
  }
  template <class T>
  T* FindExtension() const {
    for (auto& [type, ext] : extensions_) {
      if (type == std::type_index(typeid(T))) return static_cast<T*>(ext.get());
    }
    return nullptr;
  }

  // The game stands still while something covers it, as a phone pauses an app under a
  // full-screen ad: game time and the game's real-time clock stop, no physics step, no
  // routine or scheduled call resumes, no tween or animation moves, sound is paused, and only
  // behaviours that run while the game is paused (the ad itself, the ad SDK's pump) get
  // their frame hooks. Input is still read and the frame still drawn. Nested: the game goes
  // on once every pause is resumed.
  void PauseGame() { ++pauseDepth_; }
  void ResumeGame() {
    if (pauseDepth_ > 0) --pauseDepth_;
  }
  bool gamePaused() const { return pauseDepth_ > 0; }
  // Whether the last frame found the game paused as its clocks moved (bit 0), once its
  // input was read (bit 1) and as its motion moved (bit 2): a pause begun or ended within a
  // frame is seen by only part of it. A replay, which has no ad to pause it, has the next
  // frame see exactly what the recorded one saw.
  uint8_t lastFramePause() const { return framePause_; }
  void ForceNextFramePause(uint8_t stages) { forcedPause_ = stages; }

  // Application.Quit: the app loop ends after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_ || input_.quitRequested(); }
  bool inFrame() const { return inFrame_; }

  // Where scenes and prefabs are read from.
  const std::string& contentDir() const { return contentDir_; }
  void SetContentDir(std::string dir) { contentDir_ = std::move(dir); }

 private:
  void AdvanceTime(double realSeconds, bool paused);
  bool PausedAt(int stage);
  void StepPhysics();
  void AdvanceMotion(bool paused);
  void Render();

  TimeState time_;
  double accumulator_ = 0;
  Random random_;
  InputState input_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneStep> scenes_;
  InputDispatcher* dispatcher_ = nullptr;
  PhysicsStepper* physics_ = nullptr;
  std::vector<std::pair<MotionSystem::Order, MotionSystem*>> motion_;  // in step order
  FrameRenderer* renderer_ = nullptr;
  std::string contentDir_;
  std::vector<std::pair<std::type_index, std::shared_ptr<void>>> extensions_;
  bool quitRequested_ = false;
  bool inFrame_ = false;
  int pauseDepth_ = 0;
  double pausedRealTime_ = 0;  // real seconds spent paused: the game's real clock skips them
  uint8_t framePause_ = 0;
  std::optional<uint8_t> forcedPause_;
  Engine* previous_ = nullptr;
};

}  // namespace bl
