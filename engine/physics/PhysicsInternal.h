#pragma once
// Bullet-side state of colliders, bodies and vehicles. Included only by the physics
// module's own sources: nothing outside engine/physics sees Bullet.
#include <array>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"

namespace bl {
class Collider;
class Rigidbody;
class RaycastVehicle;
class PhysicsWorld;
}  // namespace bl

namespace bl::detail {

// Broadphase groups. A pair is considered only when each side's mask has the other's
// group: static and kinematic solids never meet each other, and a trigger needs a body on
// one side or the other.
enum Group : int {
  kGroupDynamic = 1 << 0,
  kGroupKinematic = 1 << 1,
  kGroupStatic = 1 << 2,
  kGroupStaticTrigger = 1 << 3,  // a trigger collider with no rigid body
  kGroupBodyTrigger = 1 << 4,    // a trigger collider that belongs to a rigid body
  kGroupAll = (1 << 5) - 1,
};
int MaskFor(int group);

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform MakeTransform(const glm::vec3& p, const glm::quat& q) {
  return btTransform(ToBt(q), ToBt(p));
}

// The id of the component a Bullet object or shape stands for, kept in its user indices:
// a stale id resolves to nothing, so Bullet never holds a dangling pointer of ours.
void StoreId(btCollisionObject& o, ObjectId id, int ownerBodySlot);
void StoreId(btCollisionShape& s, ObjectId id);
ObjectId IdOf(const btCollisionObject& o);
ObjectId IdOf(const btCollisionShape& s);

// A built shape and what it refers to (triangle meshes keep their vertex data here).
struct ShapeData {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btStridingMeshInterface> mesh;
  std::vector<std::unique_ptr<btCollisionShape>> parts;  // kept alive behind `shape` (a hull's mesh)
};

using GeometryKey = std::array<float, 10>;

struct BodyState;

struct ColliderState {
  Collider* collider = nullptr;
  ObjectId id;
  PhysicsWorld* world = nullptr;

  ShapeData shape;
  GeometryKey key{};
  glm::vec3 builtScale{1.f};
  bool trigger = false;
  bool attempted = false;  // built once for `key` (a failed build is not retried)
  bool built = false;
  bool hull = false;       // a concave mesh standing in as its hull

  // Where it is in Bullet: a child of `body`'s compound (solid on a body), or its own
  // object (`object`, for static solids and for triggers, which follow `body` if any).
  BodyState* body = nullptr;
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool inCompound = false;
  bool movedStatic = false;  // a static solid moved by code: flagged kinematic for its contacts
  int group = 0;

  bool needsResolve = true;
  uint64_t syncedVersion = 0;  // the transform's version when Bullet last saw it
};

struct VehicleState;

struct BodyState {
  Rigidbody* rb = nullptr;
  ObjectId id;
  PhysicsWorld* world = nullptr;

  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;  // a body without solids still falls
  std::vector<ColliderState*> solids;
  glm::vec3 com{0.f};  // centre of mass in the object's unscaled local frame
  bool inWorld = false;
  bool massDirty = true;
  int group = 0;

  uint64_t syncedVersion = 0;
  glm::vec3 syncedScale{1.f};
  glm::vec3 freezeOrigin{0.f};  // world position kept on the frozen axes
  glm::vec3 stepVelocity{0.f};  // before the last step: what contacts report

  // The placements the last two steps left, [1] the latest, for drawing in between.
  glm::vec3 stepPosition[2]{glm::vec3(0.f), glm::vec3(0.f)};
  glm::quat stepRotation[2]{glm::quat(1.f, 0.f, 0.f, 0.f), glm::quat(1.f, 0.f, 0.f, 0.f)};
  uint64_t steppedVersion = 0;  // the transform's version when [1] was taken
  bool stepped = false;         // [1] is set
  bool teleported = false;      // placed anew since the last step: nothing to blend from

  std::vector<VehicleState*> vehicles;
};

struct VehicleState {
  RaycastVehicle* owner = nullptr;
  PhysicsWorld* world = nullptr;
  BodyState* body = nullptr;
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  glm::vec3 builtCom{0.f}, builtScale{1.f};  // the wheels' frame when built
};

}  // namespace bl::detail
