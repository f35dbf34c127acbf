#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/OperationCall.h"
#include "engine/core/Ref.h"
#include "packages/tween/TweenCore.h"

namespace bl {

class Engine;
class GameObject;
class TweenAnimation;

// Advances every tween in the motion step of the frame: first the code-made tweens (in
// the order they were made), then the enabled tween components (in the order they were
// enabled). One per engine, made the first time a tween is made or a tween component is
// enabled, so nothing has to install it; it goes with its engine.
class TweenSystem final : public MotionSystem {
 public:
  // A tween made in code (Tween::*, TweenText::To).
  struct Entry {
    uint64_t id = 0;
    Ref<GameObject> object;  // paused while inactive, ended when destroyed
    int kind = 0;            // a running tween of the same non-zero kind on the object yields
    std::string name;
    TweenTiming timing;
    std::unique_ptr<TweenWriter> writer;
    OperationCall oncomplete;
    std::function<void()> oncompleteAction;
    double elapsed = 0;
    uint64_t createdFrame = 0;
    bool begun = false;
    bool dead = false;
  };

  explicit TweenSystem(Engine& engine);
  ~TweenSystem() override;
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  // The current engine's system, made on first use.
  static TweenSystem& Get();
  // The current engine's system if it has one.
  static TweenSystem* Find();

  uint64_t Add(std::unique_ptr<Entry> e);
  void Stop(uint64_t id);
  void StopWhere(const std::function<bool(const Entry&)>& match);
  bool IsRunning(uint64_t id) const;
  int Count(const GameObject* go) const;

  void AddComponent(TweenAnimation* t);
  void RemoveComponent(TweenAnimation* t);

  void Advance(float dt, float unscaledDt) override;

 private:
  void Step(Entry& e, float dt, float unscaledDt, uint64_t frame);
  Engine& engine_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Ref<TweenAnimation>> components_;
  uint64_t nextId_ = 1;
};

// Runs a completion callback, logging instead of letting an exception end the frame.
void RunTweenCallback(const char* what, const std::function<void()>& f);

}  // namespace bl
