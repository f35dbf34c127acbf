#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/physics/Physics.h"

namespace bl {

class Collider;
class Engine;
class GameObject;
class RaycastVehicle;
class Rigidbody;

// The physics of one engine: a Bullet world that colliders and rigid bodies join while
// they are enabled and active in hierarchy.
//
// Ownership: every engine has exactly one, kept as an engine extension. It is made on
// first use (the first collider or body to become active, or the first query) and plugs
// itself in as the engine's PhysicsStepper; it is destroyed with the engine, after every
// object has left it. Apps and tests need not create it.
//
// A step (frame step 3, after FixedUpdate):
//   1. Bullet catches up with the scene: colliders added, removed, reshaped or moved by
//      code since the last step (detected through Transform::version()), bodies teleported.
//   2. Bullet steps by the fixed time step (wheels act inside it).
//   3. Dynamic bodies write their placement back to their Transforms; frozen axes are held.
//   4. Contacts found in the step become Enter/Stay/Exit per pair of colliders, and are
//      then sent in a stable order, each only while both colliders are still in the world
//      and the receiving object is still alive and active.
//
// Drawing between steps: the physics steps at 50 Hz while frames come at 60 Hz or more, so a
// body drawn where its last step left it moves in jerks. Each body is drawn instead between
// the placements of its last two steps, by the part of a step that game time has gone past
// the last one (Engine::stepFraction): smooth, up to one step behind. The Transform keeps
// the latest step's placement, for game code and queries. A body placed by code since its
// last step is drawn where it is; one placed anew (not a kinematic move) is not blended.
// Everything runs on the main thread. Callbacks may add, remove, move, disable and destroy
// anything; changes reach Bullet at the next step or query.
class PhysicsWorld final : public PhysicsStepper {
 public:
  // Pairs of overlapping colliders kept at once (every shipped level keeps fewer than ten).
  static constexpr size_t kMaxPairs = 16384;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The current engine's world, made on first use.
  static PhysicsWorld& Get();
  // The current engine's world if it has one (null also when no engine runs).
  static PhysicsWorld* Find();

  glm::vec3 gravity() const;
  void SetGravity(const glm::vec3& g);

  void Step(float dt) override;
  // Brings Bullet up to date with the scene now (steps and queries do it themselves).
  void SyncTransforms();

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
               float maxDistance, QueryTriggerInteraction triggers);

  // Where `rb` is drawn this frame; false when that is where its Transform is.
  bool DrawnPlacement(const Rigidbody& rb, glm::vec3& position, glm::quat& rotation) const;
  // Every body in the world with the world-space matrix that takes what is on it (its
  // object and what lies below, up to the next body) from its Transform's placement to where
  // it is drawn this frame; `moved` is false where that is the identity.
  struct DrawnOffset {
    const GameObject* object;
    glm::mat4 correction;
    bool moved;
  };
  const std::vector<DrawnOffset>& DrawnOffsets();

  // For tools and tests: `watcher` hears of every trigger a collider enters (the trigger,
  // then the collider), as the step's events go out and before the scripts' hooks run, so
  // even a trigger that switches itself off at once is heard of.
  using TriggerWatcher = std::function<void(const Collider& trigger, const Collider& other)>;
  int WatchTriggers(TriggerWatcher watcher);
  void StopWatching(int token);

  // For tools, tests and benchmarks.
  size_t bodyCount() const;
  size_t colliderCount() const;
  size_t touchingPairCount() const;

  // Membership, called by the components.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  void Add(RaycastVehicle& v);
  void Remove(RaycastVehicle& v);
  // A setting of the body changed (mass, kinematic flag, constraints...).
  void Refresh(Rigidbody& rb);

  struct Impl;

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace bl
