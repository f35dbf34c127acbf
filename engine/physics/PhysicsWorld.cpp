/*
 * Keeps a Bullet world in step with the scene's colliders, rigid bodies and vehicles. Adding a
 * component only creates a state record; Sync later builds shapes and carries placements and
 * settings into Bullet, using transform versions to notice what code has moved. Step syncs,
 * simulates, writes dynamic bodies back to their Transforms and records placements for drawing,
 * then compares the contact pairs with those of the step before and calls the behaviours. Raycasts
 * sync first as well. Objects refer to each other by id wherever a callback may destroy them.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"

namespace bl {
namespace detail {

// Both sides must agree for a pair to form. A static trigger accepts kinematic bodies and they
// accept it, so that pair reports; a static solid's mask lacks the kinematic group, so those two
// are refused. Group 0, a body without solids, gets mask 0 and meets nothing.
int MaskFor(int group) {
  switch (group) {
    case kGroupDynamic:
    case kGroupBodyTrigger:
      return kGroupAll;
    case kGroupKinematic:
      return kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
    case kGroupStatic:
      return kGroupDynamic | kGroupBodyTrigger;
    case kGroupStaticTrigger:
      return kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
    default:
      return 0;
  }
}

// `ownerBodySlot` is the slot of the rigid body the object belongs to, or 0 for none. PairFilter
// compares it to keep a body's trigger from pairing with the body itself.
void StoreId(btCollisionObject& o, ObjectId id, int ownerBodySlot) {
  o.setUserIndex(static_cast<int>(id.slot));
  o.setUserIndex2(static_cast<int>(id.gen));
  o.setUserIndex3(ownerBodySlot);
}
void StoreId(btCollisionShape& s, ObjectId id) {
  s.setUserIndex(static_cast<int>(id.slot));
  s.setUserIndex2(static_cast<int>(id.gen));
}
ObjectId IdOf(const btCollisionObject& o) {
  return {static_cast<uint32_t>(o.getUserIndex()), static_cast<uint32_t>(o.getUserIndex2())};
}
ObjectId IdOf(const btCollisionShape& s) {
  return {static_cast<uint32_t>(s.getUserIndex()), static_cast<uint32_t>(s.getUserIndex2())};
}

}  // namespace detail

using namespace detail;

namespace {

// Solid contacts count from this close (the solver leaves resting bodies a hair apart).
constexpr float kContactOffset = 0.01f;
// A code move of a kinematic or static collider up to this far in one step carries what
// stands on it; a longer one is a teleport.
constexpr float kMaxCarriedMove = 0.5f;
constexpr float kMaxCarriedTurn = 0.5f;  // radians

// The slot takes the high half: slot 3, generation 2 becomes 0x0000000300000002. FromKey reverses
// it exactly.
uint64_t PackId(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.gen; }
ObjectId FromKey(uint64_t k) {
  return {static_cast<uint32_t>(k >> 32), static_cast<uint32_t>(k & 0xffffffffu)};
}

glm::vec3 AbsScale(const Transform& t) { return glm::abs(t.lossyScale()); }
// Compares axis by axis with a small tolerance, so that rounding in a computed scale does not
// cause a rebuild.
bool Near(const glm::vec3& a, const glm::vec3& b) {
  glm::vec3 d = glm::abs(a - b);
  return d.x < 1e-5f && d.y < 1e-5f && d.z < 1e-5f;
}

// Broadphase pairs: groups and masks both ways, and never two parts of one body.
// Beyond so many pairs of overlapping colliders, colliders that meet pass through each other:
// n bodies in one heap make n(n-1)/2 pairs, each with its contacts and solver rows.
struct PairFilter : btOverlapFilterCallback {
  const btOverlappingPairCache* cache = nullptr;
  // Mutable because Bullet calls the filter as const. It stays set once the limit is hit, so the
  // log line appears once per world.
  mutable bool full = false;

  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask)) {
      return false;
    }
    auto* oa = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<btCollisionObject*>(b->m_clientObject);
    int owner = oa->getUserIndex3();
    // Owner 0 means no body, so two objects without one must not count as parts of the same body.
    if (owner != 0 && owner == ob->getUserIndex3()) return false;
    // Asked again for pairs it holds too: only a new pair is left out.
    if (cache && cache->getNumOverlappingPairs() >= static_cast<int>(PhysicsWorld::kMaxPairs)) {
      if (!full) {
        Log::Format("Physics: {} pairs of overlapping colliders (limit: {}); colliders that meet beyond it pass through each other",
                    cache->getNumOverlappingPairs(), PhysicsWorld::kMaxPairs);
      }
      full = true;
      return false;
    }
    return true;
  }
};

// Wheel rays: the first solid that is not the car itself.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btDynamicsWorld& world, const btCollisionObject& self)
      : world_(world), self_(self) {}
  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
      const btCollisionObject* self;
      Callback(const btVector3& f, const btVector3& t, const btCollisionObject* s)
          : ClosestRayResultCallback(f, t), self(s) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers have no contact response, and group 0 marks a body that holds only its
        // placeholder sphere; wheels pass through both.
        return o != self && o->hasContactResponse() && proxy->m_collisionFilterGroup != 0;
      }
    } cb(from, to, &self_);
    world_.rayTest(from, to, cb);
    if (!cb.hasHit()) return nullptr;
    // Each ray that hits leaves one entry: the kinematic body, or null for other ground. Static
    // solids that code has moved are flagged kinematic, so they count as moving ground too.
    if (auto* rb = btRigidBody::upcast(cb.m_collisionObject); rb && rb->isKinematicObject()) {
      movingGround_.push_back(rb);
    } else {
      movingGround_.push_back(nullptr);
    }
    result.m_hitPointInWorld = cb.m_hitPointWorld;
    result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
    result.m_distFraction = cb.m_closestHitFraction;
    // btRaycastVehicle treats a non-null result as a hit, so the object's address serves as the
    // answer.
    return const_cast<btCollisionObject*>(cb.m_collisionObject);
  }

  // The moving solid (a lift's platform, a ferry's deck) that most of the wheels that
  // touched anything stood on at the last casts, or null on still ground; forgets them.
  const btRigidBody* TakeMovingGround() {
    // With two wheels on a lift, one on still ground and one in the air, the lift wins by 2 to 1.
    // With two on each the result is null, as a tie goes to still ground.
    const btRigidBody* best = nullptr;
    size_t bestCount = 0, still = 0;
    for (const btRigidBody* g : movingGround_) {
      if (!g) {
        ++still;
        continue;
      }
      size_t n = static_cast<size_t>(std::count(movingGround_.begin(), movingGround_.end(), g));
      if (n > bestCount) {
        best = g;
        bestCount = n;
      }
    }
    // Without clearing, old hits would keep voting after the car has left the platform.
    movingGround_.clear();
    return bestCount > still ? best : nullptr;
  }

 private:
  btDynamicsWorld& world_;
  const btCollisionObject& self_;
  std::vector<const btRigidBody*> movingGround_;
};

// The wheels rest while their body is kinematic. On moving ground the wheels work in the
// ground's frame: Bullet's wheels take whatever they stand on as still, so on a rising lift
// the springs' dampers would fight the climb itself and the car would ride low, and on a
// moving deck the tyres would grip against the deck's own motion.
class Vehicle : public btRaycastVehicle {
 public:
  Vehicle(const btVehicleTuning& tuning, btRigidBody* chassis, WheelRaycaster* rays)
      : btRaycastVehicle(tuning, chassis, rays), rays_(rays) {}
  void updateAction(btCollisionWorld* world, btScalar step) override {
    btRigidBody* body = getRigidBody();
    if (body->isStaticOrKinematicObject()) return;
    btVector3 carried(0, 0, 0);
    // The rays are cast inside btRaycastVehicle::updateAction, so this takes the ground found by
    // the previous update. A newly built vehicle has none for its first update.
    if (const btRigidBody* ground = rays_->TakeMovingGround()) {
      // The ground's speed at the chassis's centre of mass, including the part from its rotation:
      // a car off the axis of a turntable is carried sideways.
      carried = ground->getVelocityInLocalPoint(body->getCenterOfMassPosition() - ground->getCenterOfMassPosition());
    }
    body->setLinearVelocity(body->getLinearVelocity() - carried);
    btRaycastVehicle::updateAction(world, step);
    // Adding the same velocity back returns the body to the world frame while keeping what the
    // springs and tyres changed in between.
    body->setLinearVelocity(body->getLinearVelocity() + carried);
  }

 private:
  WheelRaycaster* rays_;
};

struct RawContact {
  glm::vec3 point, normal;  // normal for the pair's first collider
  float separation;
  float impulse;
};

// `a` is the smaller packed id, so a pair has the same key whichever way round Bullet reports it.
// `trigger` keeps overlap reports apart from solid contacts. The default ordering sorts both maps
// that Diff walks side by side.
struct PairKey {
  uint64_t a, b;
  bool trigger;
  friend auto operator<=>(const PairKey&, const PairKey&) = default;
};

// `velA` and `velB` follow the order of the PairKey, not that of Bullet's two bodies.
struct Found {
  std::vector<RawContact> contacts;
  glm::vec3 velA{0.f}, velB{0.f};
};

enum class EventKind { Enter, Stay, Exit };

struct Event {
  EventKind kind;
  PairKey key;
  Found found;
};

}  // namespace

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms (4.4 MB,
// every page written at start). Our busiest levels touch fewer than ten of each; Bullet
// takes any beyond the pool from the heap, so a small pool only bounds what is kept ready.
static btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 128;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
  return info;
}

// Member order matters. The world holds pointers to the configuration, dispatcher, broadphase and
// solver, so they are declared before it and destroyed after it. The state lists come after the
// world and would go first, which is why ~PhysicsWorld takes their objects out of Bullet
// beforehand.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  PairFilter filter;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};

  std::vector<std::unique_ptr<ColliderState>> colliders;
  std::vector<std::unique_ptr<BodyState>> bodies;
  std::vector<std::unique_ptr<VehicleState>> vehicles;
  std::map<PairKey, bool> touching;  // pairs in contact after the last step
  bool attachmentsDirty = false;
  glm::vec3 gravity{0.f, -9.81f, 0.f};
  float dt = 0.02f;

  Impl() {
    world.setGravity(ToBt(gravity));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    filter.cache = world.getPairCache();
  }

  // --- placement helpers ---

  static void ShapePose(const Collider& c, glm::vec3& p, glm::quat& q) {
    const Transform& t = c.transform();
    p = t.TransformPoint(c.center);
    q = t.rotation();
  }
  // Bullet places a body by its centre of mass, so the origin here is `com` carried into the
  // world, not the object's own position. WriteBack does the reverse.
  static void BodyPose(const BodyState& b, glm::vec3& p, glm::quat& q) {
    const Transform& t = b.rb->transform();
    p = t.TransformPoint(b.com);
    q = t.rotation();
  }
  // The collider's pose seen from the body's centre of mass. With the centre at y = 1, the
  // collider at y = 3 and no rotation, the child sits at y = 2. Scale is left out because the
  // shape was already built at world scale.
  static btTransform ChildTransform(const BodyState& b, const ColliderState& cs) {
    glm::vec3 bp, cp;
    glm::quat bq, cq;
    BodyPose(b, bp, bq);
    ShapePose(*cs.collider, cp, cq);
    glm::quat inv = glm::inverse(bq);
    return MakeTransform(inv * (cp - bp), inv * cq);
  }
  // How far the collider's version is ahead of its body's. A change that raises both by the same
  // amount leaves the difference alone, so only a move relative to the body shows. The unsigned
  // subtraction may wrap, which is harmless as the result is only tested for equality.
  static uint64_t RelVersion(const ColliderState& cs) {
    return cs.collider->transform().version() - cs.body->rb->transform().version();
  }
  // Searched anew each time and not stored, because Bullet moves the last child into the gap when
  // one is removed. Returns -1 when the shape is not a child.
  static int ChildIndex(const btCompoundShape& comp, const btCollisionShape* shape) {
    for (int i = 0; i < comp.getNumChildShapes(); ++i) {
      if (comp.getChildShape(i) == shape) return i;
    }
    return -1;
  }
  void UpdateAabb(btCollisionObject* o) {
    if (o->getBroadphaseHandle()) world.updateSingleAabb(o);
  }

  // --- colliders ---

  bool Build(ColliderState& cs) {
    Collider& c = *cs.collider;
    cs.shape = {};
    cs.builtScale = AbsScale(c.transform());
    c.GeometryKey(cs.key);
    cs.trigger = c.isTrigger;
    // The lower bound keeps a zero scale from giving a degenerate shape. `builtScale` holds the
    // scale before the bound, as that is what SyncCollider compares with.
    c.BuildShape(glm::max(cs.builtScale, glm::vec3(1e-4f)), cs.shape);
    cs.attempted = true;
    cs.hull = false;
    cs.built = cs.shape.shape != nullptr;
    // Inside a compound the shape is all that tells the colliders apart, so it carries the id too.
    if (cs.built) StoreId(*cs.shape.shape, cs.id);
    return cs.built;
  }

  // A concave mesh cannot move with a dynamic body: it moves as its hull instead.
  void UseHull(ColliderState& cs) {
    auto* mesh = dynamic_cast<btBvhTriangleMeshShape*>(cs.shape.shape.get());
    if (!mesh) return;
    Log::Format("'{}': a concave mesh collider on a dynamic body moves as its convex hull",
                cs.collider->gameObject()->path());
    auto hull = std::make_unique<btConvexHullShape>();
    struct Collect : btTriangleCallback {
      btConvexHullShape* hull;
      void processTriangle(btVector3* tri, int, int) override {
        for (int i = 0; i < 3; ++i) hull->addPoint(tri[i], false);
      }
    } collect;
    collect.hull = hull.get();
    // A box this large makes the mesh hand over all its triangles, whose corners become the points
    // of the hull.
    btVector3 big(1e9f, 1e9f, 1e9f);
    mesh->processAllTriangles(&collect, -big, big);
    hull->recalcLocalAabb();
    hull->setLocalScaling(mesh->getLocalScaling());
    cs.shape.parts.push_back(std::move(cs.shape.shape));
    cs.shape.shape = std::move(hull);
    // Remembered so that ApplySettings can rebuild the real mesh when the body turns kinematic.
    cs.hull = true;
    // Build put the id on the mesh shape; the hull that replaces it in the compound needs its own.
    StoreId(*cs.shape.shape, cs.id);
  }

  // Puts a built collider into Bullet in one of two ways: a solid with a body becomes a child of
  // the body's compound, and a trigger or a static solid gets an object of its own. Expects a
  // detached collider. One whose shape failed is left out, and `body` stays null.
  void Attach(ColliderState& cs, BodyState* b) {
    if (!cs.built) return;
    Collider& c = *cs.collider;
    cs.body = b;
    if (!cs.trigger && b) {
      if (!b->rb->isKinematic() && cs.shape.shape->isConcave()) UseHull(cs);
      b->compound->addChildShape(ChildTransform(*b, cs), cs.shape.shape.get());
      b->solids.push_back(&cs);
      // The new solid shifts the centre of mass, so UpdateMass runs before the next step and
      // places the children again around the new centre.
      b->massDirty = true;
      cs.inCompound = true;
      cs.syncedVersion = RelVersion(cs);
      return;
    }
    glm::vec3 p;
    glm::quat q;
    ShapePose(c, p, q);
    btTransform t = MakeTransform(p, q);
    if (cs.trigger) {
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(cs.shape.shape.get());
      // Bullet still finds the contacts of such an object, which Collect reads, but the solver
      // does not push with them.
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      // Bullet skips a pair when both sides sleep. Keeping the trigger awake lets a body that fell
      // asleep inside it go on reporting.
      o->forceActivationState(DISABLE_DEACTIVATION);
      cs.object = std::move(o);
      cs.group = b ? kGroupBodyTrigger : kGroupStaticTrigger;
    } else {
      // Mass 0 makes the body static in Bullet.
      btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, cs.shape.shape.get());
      cs.object = std::make_unique<btRigidBody>(info);
      cs.group = kGroupStatic;
    }
    cs.object->setWorldTransform(t);
    cs.object->setInterpolationWorldTransform(t);
    cs.object->setFriction(c.friction);
    cs.object->setRestitution(c.bounciness);
    StoreId(*cs.object, cs.id, b ? static_cast<int>(b->id.slot) : 0);
    // A trigger is a plain collision object, so the upcast gives null and it goes in by the other
    // branch.
    if (auto* rb = btRigidBody::upcast(cs.object.get())) {
      world.addRigidBody(rb, cs.group, MaskFor(cs.group));
      // Rebuilding made a fresh static object, so the moving flag kept in `cs` is applied to it
      // again.
      if (cs.movedStatic) MarkMoving(cs);
    } else {
      world.addCollisionObject(cs.object.get(), cs.group, MaskFor(cs.group));
    }
    cs.inWorld = true;
    cs.syncedVersion = c.transform().version();
  }

  // Takes the collider out of Bullet but keeps its shape and `movedStatic`, so that Attach can
  // place it elsewhere. Bullet holds plain pointers to the object and the shape, so this must come
  // before either is freed. Calling it on a detached collider changes nothing.
  void Detach(ColliderState& cs) {
    if (cs.inCompound && cs.body) {
      cs.body->compound->removeChildShape(cs.shape.shape.get());
      std::erase(cs.body->solids, &cs);
      cs.body->massDirty = true;
    }
    if (cs.object && cs.inWorld) world.removeCollisionObject(cs.object.get());
    cs.object.reset();
    cs.inWorld = false;
    cs.inCompound = false;
    cs.body = nullptr;
  }

  // A static solid that code moves: its moves carry what stands on it.
  void MarkMoving(ColliderState& cs) {
    cs.movedStatic = true;
    auto* rb = btRigidBody::upcast(cs.object.get());
    if (!rb || rb->isKinematicObject()) return;
    rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Bullet works out no speed for a sleeping kinematic body, so a moved solid must stay awake to
    // carry things.
    rb->forceActivationState(DISABLE_DEACTIVATION);
  }

  // Both limits must hold: 0.3 units with a turn of 0.2 radians is carried, but 0.3 units with 0.6
  // radians is a teleport.
  static bool SmallMove(const btTransform& from, const btTransform& to) {
    float d = (to.getOrigin() - from.getOrigin()).length();
    float a = from.getRotation().angleShortestPath(to.getRotation());
    return d <= kMaxCarriedMove && a <= kMaxCarriedTurn;
  }

  void UpdatePose(ColliderState& cs) {
    if (cs.inCompound) {
      int i = ChildIndex(*cs.body->compound, cs.shape.shape.get());
      // True updates the compound's bounds as well, since no other step here would.
      if (i >= 0) cs.body->compound->updateChildTransform(i, ChildTransform(*cs.body, cs), true);
      return;
    }
    if (!cs.object) return;
    glm::vec3 p;
    glm::quat q;
    ShapePose(*cs.collider, p, q);
    btTransform t = MakeTransform(p, q);
    auto* rb = btRigidBody::upcast(cs.object.get());
    // Compared with the placement Bullet has now, so several code moves between two syncs count as
    // one.
    if (rb && SmallMove(rb->getWorldTransform(), t)) {
      MarkMoving(cs);
      rb->setWorldTransform(t);  // the previous placement stays: the solver sees its speed
    } else {
      cs.object->setWorldTransform(t);
      // Setting the previous placement as well leaves no distance to derive a speed from, so a
      // jump flings nothing.
      cs.object->setInterpolationWorldTransform(t);
    }
    UpdateAabb(cs.object.get());
  }

  // A Rigidbody that is not registered with this world has no state, so its colliders are treated
  // as static; the search goes no further up.
  BodyState* OwnerOf(const ColliderState& cs) const {
    Rigidbody* rb = cs.collider->gameObject()->GetComponentInParent<Rigidbody>();
    return rb ? rb->state_ : nullptr;
  }

  // Brings one collider up to date in one of three ways: detach and attach again when its shape,
  // owner or presence changed, a new pose when it only moved, or nothing. The shape is rebuilt
  // only for a change of key, scale or trigger flag.
  void SyncCollider(ColliderState& cs) {
    Collider& c = *cs.collider;
    bool placed = cs.inWorld || cs.inCompound;
    uint64_t v = c.transform().version();
    // A child of a compound compares its version relative to the body, so a falling body does not
    // make its solids count as moved.
    bool moved = !placed || (cs.inCompound ? RelVersion(cs) : v) != cs.syncedVersion;
    // Walking up the hierarchy is saved for the cases where the owner may have changed; otherwise
    // the known body stands.
    BodyState* owner = (attachmentsDirty || cs.needsResolve || moved) ? OwnerOf(cs) : cs.body;
    cs.needsResolve = false;

    GeometryKey key;
    c.GeometryKey(key);
    bool reshape = !cs.attempted || key != cs.key ||
                   !Near(AbsScale(c.transform()), cs.builtScale) || c.isTrigger != cs.trigger;
    if (reshape || owner != cs.body || !placed) {
      Detach(cs);
      if (reshape) Build(cs);
      Attach(cs, owner);
    } else if (moved) {
      UpdatePose(cs);
      cs.syncedVersion = cs.inCompound ? RelVersion(cs) : v;
    }
  }

  // --- bodies ---

  void UpdateMass(BodyState& b) {
    Rigidbody& rb = *b.rb;
    const Transform& t = rb.transform();

    if (rb.customCom_) {
      b.com = rb.com_;
    } else {
      glm::vec3 sum(0.f);
      float weight = 0.f;
      for (ColliderState* s : b.solids) {
        glm::vec3 p;
        glm::quat q;
        ShapePose(*s->collider, p, q);
        glm::vec3 he = s->collider->LocalHalfExtents() * s->builtScale;
        // Weighted by box size: half extents of 1 at x = 0 weigh 1, half extents of 0.5 at x = 4
        // weigh 0.125, so the centre lands at 0.5 / 1.125, about 0.44. The minimum lets a flat
        // mesh count and keeps the total above zero.
        float w = std::max(he.x * he.y * he.z, 1e-6f);
        sum += t.InverseTransformPoint(p) * w;
        weight += w;
      }
      b.com = weight > 0.f ? sum / weight : glm::vec3(0.f);
    }
    btCompoundShape& comp = *b.compound;
    int ph = ChildIndex(comp, b.placeholder.get());
    // The sphere gives a body without solids some size to take inertia from; it leaves as soon as
    // a real solid is there.
    if (b.solids.empty() && ph < 0) comp.addChildShape(btTransform::getIdentity(), b.placeholder.get());
    if (!b.solids.empty() && ph >= 0) comp.removeChildShape(b.placeholder.get());
    for (ColliderState* s : b.solids) {
      int i = ChildIndex(comp, s->shape.shape.get());
      // False leaves the bounds alone; they are recalculated once after the loop.
      if (i >= 0) comp.updateChildTransform(i, ChildTransform(b, *s), false);
    }
    comp.recalculateLocalAabb();

    // Bullet reads mass 0 as immovable, so a dynamic body keeps at least a tiny mass.
    float m = rb.isKinematic() ? 0.f : std::max(rb.mass(), 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (m > 0.f) comp.calculateLocalInertia(m, inertia);
    b.body->setMassProps(m, inertia);
    b.body->updateInertiaTensor();
    float friction = 0.f;
    float bounce = 0.f;
    for (ColliderState* s : b.solids) {
      friction += s->collider->friction;
      bounce = std::max(bounce, s->collider->bounciness);
    }
    // A Bullet body has a single friction and bounciness for all its solids. Friction is averaged,
    // so 0.6 and 0.2 give 0.4, while the largest bounciness wins.
    b.body->setFriction(b.solids.empty() ? 0.6f : friction / b.solids.size());
    b.body->setRestitution(bounce);
    // The centre of mass may have shifted, which changes the placement in Bullet though the object
    // stayed where it was. Treated as a teleport, the shift gives no speed.
    PlaceBody(b, true);
    b.massDirty = false;
  }

  // Writes the Transform's placement into Bullet and notes its version, so the next SyncBody sees
  // no change. A teleport also resets the previous placement and stops a kinematic body, while a
  // dynamic one keeps its velocity and is woken.
  void PlaceBody(BodyState& b, bool teleport) {
    glm::vec3 p;
    glm::quat q;
    BodyPose(b, p, q);
    btTransform t = MakeTransform(p, q);
    b.body->setWorldTransform(t);
    if (teleport) {
      b.teleported = true;
      b.body->setInterpolationWorldTransform(t);
      if (b.rb->isKinematic()) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
      }
    }
    if (!b.rb->isKinematic()) b.body->activate(true);
    b.freezeOrigin = p;
    b.syncedVersion = b.rb->transform().version();
    UpdateAabb(b.body.get());
  }

  int GroupOf(const BodyState& b) const {
    // Group 0 leaves the body in the world, so it falls, but nothing collides with it and rays
    // skip it.
    if (b.solids.empty()) return 0;
    return b.rb->isKinematic() ? kGroupKinematic : kGroupDynamic;
  }

  // Bullet sets a body's gravity to the world's when the body is added, unless the flag is set.
  // Hence both the flag and the zero vector are needed here, and EnsureInWorld calls this after
  // adding.
  void ApplyGravity(BodyState& b) {
    btRigidBody& body = *b.body;
    if (b.rb->useGravity()) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(ToBt(gravity));
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  void EnsureInWorld(BodyState& b) {
    if (b.massDirty) UpdateMass(b);
    int g = GroupOf(b);
    // Bullet takes the group only when a body is added. When a body gains its first solid its
    // group goes from 0 to dynamic or kinematic, so it is removed and added again.
    if (b.inWorld && g == b.group) return;
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.group = g;
    world.addRigidBody(b.body.get(), g, MaskFor(g));
    b.inWorld = true;
    ApplyGravity(b);
    // Driving a vehicle does not wake a sleeping chassis, so a body with wheels stays awake.
    if (b.rb->isKinematic() || !b.vehicles.empty()) {
      b.body->forceActivationState(DISABLE_DEACTIVATION);
    }
  }

  void ApplySettings(BodyState& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    // Bullet multiplies the velocity by (1 - damping) to the power of the time step. With this
    // conversion a drag of 1 gives a damping of 0.632, and a step of 0.02 s scales the velocity by
    // exp(-0.02), about 0.98. Negative drag counts as 0.
    auto damp = [](float d) { return std::clamp(1.f - std::exp(-std::max(d, 0.f)), 0.f, 1.f); };
    body.setDamping(damp(rb.drag()), damp(rb.angularDrag()));
    ApplyGravity(b);
    RigidbodyConstraints c = rb.constraints();
    using C = RigidbodyConstraints;
    btVector3 lin(Has(c, C::FreezePositionX) ? 0.f : 1.f, Has(c, C::FreezePositionY) ? 0.f : 1.f,
                  Has(c, C::FreezePositionZ) ? 0.f : 1.f);
    btVector3 ang(Has(c, C::FreezeRotationX) ? 0.f : 1.f, Has(c, C::FreezeRotationY) ? 0.f : 1.f,
                  Has(c, C::FreezeRotationZ) ? 0.f : 1.f);
    // True for any change of the frozen axes, so the position to hold is taken at the moment of
    // the change.
    bool newlyFrozen = (body.getLinearFactor() - lin).length2() > 0.f;
    body.setLinearFactor(lin);
    body.setAngularFactor(ang);
    if (newlyFrozen) b.freezeOrigin = ToGlm(body.getWorldTransform().getOrigin());
    // The factors only limit later impulses, so speed already present on a frozen axis is removed
    // here.
    body.setLinearVelocity(body.getLinearVelocity() * lin);
    body.setAngularVelocity(body.getAngularVelocity() * ang);

    bool wantKinematic = rb.isKinematic();
    if (wantKinematic != body.isKinematicObject()) {
      bool was = b.inWorld;
      if (was) {
        // Bullet sorts bodies by their flags as they are added, so the switch is made while the
        // body is out of the world.
        world.removeRigidBody(&body);
        b.inWorld = false;
      }
      int flags = body.getCollisionFlags();
      if (wantKinematic) {
        body.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
      } else {
        body.setCollisionFlags(flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // Forced, because the plain setter does not leave the DISABLE_DEACTIVATION state that a
        // kinematic body is in.
        body.forceActivationState(b.vehicles.empty() ? ACTIVE_TAG : DISABLE_DEACTIVATION);
      }
      // Solids of a dynamic body cannot be concave: reshape them for the new kind.
      for (ColliderState* s : std::vector<ColliderState*>(b.solids)) {
        // The loop runs over a copy, as Detach and Attach edit `b.solids`. The first test finds a
        // mesh that may now need its hull, the second a hull that may become its mesh again; Build
        // restores the mesh and Attach decides by the new kind.
        if (s->shape.shape->isConcave() || s->hull) {
          Detach(*s);
          Build(*s);
          Attach(*s, &b);
        }
      }
      UpdateMass(b);
      if (was) EnsureInWorld(b);
    } else {
      UpdateMass(b);
    }
  }

  void SyncBody(BodyState& b) {
    glm::vec3 s = AbsScale(b.rb->transform());
    if (!Near(s, b.syncedScale)) {
      b.syncedScale = s;
      // The centre of mass and the inertia both depend on scale.
      b.massDirty = true;
    }
    EnsureInWorld(b);
    uint64_t v = b.rb->transform().version();
    // WriteBack stores the version its own write produced, so a difference here means the object
    // was moved from outside the step.
    if (v == b.syncedVersion) return;
    glm::vec3 p;
    glm::quat q;
    BodyPose(b, p, q);
    btTransform t = MakeTransform(p, q);
    // Only a small kinematic move keeps the previous placement. A longer one, or any move of a
    // dynamic body by code, is a teleport.
    if (b.rb->isKinematic() && SmallMove(b.body->getWorldTransform(), t)) {
      b.body->setWorldTransform(t);  // moved over the step: it pushes what it meets
      b.freezeOrigin = p;
      b.syncedVersion = v;
      UpdateAabb(b.body.get());
    } else {
      PlaceBody(b, true);
    }
  }

  // Puts the frozen coordinates back after a step. With Y frozen at 2, a body that the step left
  // at 2.001 returns to 2, so small errors do not add up; the free axes keep their result.
  void HoldFrozen(BodyState& b) {
    btRigidBody& body = *b.body;
    btVector3 lin = body.getLinearFactor();
    if (lin.x() == 1.f && lin.y() == 1.f && lin.z() == 1.f) return;
    btTransform t = body.getWorldTransform();
    btVector3 o = t.getOrigin();
    btVector3 keep = ToBt(b.freezeOrigin);
    for (int i = 0; i < 3; ++i) {
      if (lin[i] == 0.f) o[i] = keep[i];
    }
    t.setOrigin(o);
    body.setWorldTransform(t);
    body.setInterpolationWorldTransform(t);
    body.setLinearVelocity(body.getLinearVelocity() * lin);
  }

  void WriteBack(BodyState& b) {
    // A kinematic body is driven by its Transform, and a sleeping one has not moved, so neither is
    // written and their versions stay as they are.
    if (!b.inWorld || b.rb->isKinematic() || !b.body->isActive()) return;
    HoldFrozen(b);
    const btTransform& t = b.body->getWorldTransform();
    glm::quat q = glm::normalize(ToGlm(t.getRotation()));
    glm::vec3 p = ToGlm(t.getOrigin());
    Transform& tr = b.rb->transform();
    // Undoes BodyPose: with `com` at (0, 0.5, 0), a scale of 2 and no rotation the offset is (0,
    // 1, 0), so a body at y = 3 puts its object at y = 2.
    glm::vec3 offset = q * (tr.lossyScale() * b.com);
    tr.SetPositionAndRotation(p - offset, q);
    b.syncedVersion = tr.version();
  }

  // --- drawing between steps ---

  static void RecordStep(BodyState& b) {
    if (!b.inWorld) {
      b.stepped = false;
      return;
    }
    const Transform& tr = b.rb->transform();
    // Without a usable earlier placement both entries become the current one, and Drawn then
    // reports nothing to blend. This keeps a teleported body from being drawn sliding across the
    // gap.
    const bool fresh = !b.stepped || b.teleported;
    // The latest placement moves to [0] before the new one overwrites it.
    b.stepPosition[0] = fresh ? tr.position() : b.stepPosition[1];
    b.stepRotation[0] = fresh ? tr.rotation() : b.stepRotation[1];
    b.stepPosition[1] = tr.position();
    b.stepRotation[1] = tr.rotation();
    b.steppedVersion = tr.version();
    b.stepped = true;
    b.teleported = false;
  }

  // False when the body is to be drawn where its Transform is.
  static bool Drawn(const BodyState& b, float fraction, glm::vec3& p, glm::quat& q) {
    // A version other than the recorded one means the object was moved after the step, so its
    // Transform is newer than the blend.
    if (!b.stepped || b.rb->transform().version() != b.steppedVersion) return false;
    if (b.stepPosition[0] == b.stepPosition[1] && b.stepRotation[0] == b.stepRotation[1]) return false;
    // Blends from the step before last to the last one, so drawing trails the simulation. Between
    // x = 0 and x = 1 a fraction of 0.25 gives 0.25.
    p = glm::mix(b.stepPosition[0], b.stepPosition[1], fraction);
    q = glm::slerp(b.stepRotation[0], b.stepRotation[1], fraction);
    return true;
  }

  std::vector<PhysicsWorld::DrawnOffset> drawn;

  // --- vehicles ---

  void RebuildVehicle(VehicleState& v) {
    // Dropping first saves the wheels' rotation in the owner, from where the new wheels take it up
    // again, so a rebuild does not make them jump.
    DropVehicle(v);
    BodyState* b = v.body;
    if (!b || !b->inWorld) return;
    v.raycaster = std::make_unique<WheelRaycaster>(world, *b->body);
    btRaycastVehicle::btVehicleTuning tuning;
    auto vehicle = std::make_unique<Vehicle>(tuning, b->body.get(), static_cast<WheelRaycaster*>(v.raycaster.get()));
    // Axis indices for right, up and forward: X, Y and Z.
    vehicle->setCoordinateSystem(0, 1, 2);
    glm::vec3 scale = AbsScale(b->rb->transform());
    v.builtCom = b->com;
    v.builtScale = scale;
    for (auto& w : v.owner->wheels_) {
      const WheelSettings& s = w.settings;
      // Bullet measures from the chassis's centre of mass. A wheel at y = 0.2 with the centre at y
      // = 0.5 and a scale of 2 connects at y = -0.6.
      btVector3 cs = ToBt(scale * (s.connection - b->com));
      btWheelInfo& info = vehicle->addWheel(cs, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            s.suspensionRestLength, s.radius, tuning, s.steered);
      info.m_suspensionStiffness = s.suspensionStiffness;
      info.m_wheelsDampingCompression = s.dampingCompression;
      info.m_wheelsDampingRelaxation = s.dampingRelaxation;
      info.m_frictionSlip = s.frictionSlip;
      info.m_rollInfluence = s.rollInfluence;
      // Bullet takes the travel in centimetres: 0.3 becomes 30.
      info.m_maxSuspensionTravelCm = s.maxSuspensionTravel * 100.f;
      info.m_maxSuspensionForce = s.maxSuspensionForce;
      info.m_rotation = w.rotation;
    }
    vehicle->resetSuspension();
    world.addAction(vehicle.get());
    b->body->forceActivationState(DISABLE_DEACTIVATION);
    v.vehicle = std::move(vehicle);
  }

  void DropVehicle(VehicleState& v) {
    if (!v.vehicle) return;
    // The owner's wheel list may have changed length since the build, so only wheels that both
    // sides have are copied.
    for (int i = 0; i < v.vehicle->getNumWheels() && i < v.owner->wheelCount(); ++i) {
      v.owner->wheels_[i].rotation = v.vehicle->getWheelInfo(i).m_rotation;
    }
    // The action leaves the world before the vehicle is freed, and the vehicle goes before the
    // raycaster it points to.
    world.removeAction(v.vehicle.get());
    v.vehicle.reset();
    v.raycaster.reset();
  }

  void SyncVehicle(VehicleState& v) {
    Rigidbody* rb = v.owner->chassis();
    BodyState* b = rb ? rb->state_ : nullptr;
    // Each body lists the vehicles on it, so a change of chassis must update both lists.
    // Remove(Rigidbody) clears `v.body` first, so the old pointer here is not stale.
    if (b != v.body) {
      DropVehicle(v);
      if (v.body) std::erase(v.body->vehicles, &v);
      v.body = b;
      if (b) b->vehicles.push_back(&v);
    }
    bool wanted = b && b->inWorld;
    // Wheel positions are fixed when the vehicle is built, so a shifted centre of mass, a new
    // scale or a different wheel count calls for a new one.
    if (wanted && (!v.vehicle || v.vehicle->getNumWheels() != v.owner->wheelCount() ||
                   !Near(v.builtCom, b->com) || !Near(v.builtScale, AbsScale(rb->transform())))) {
      RebuildVehicle(v);
    } else if (!wanted) {
      DropVehicle(v);
    }
    if (!v.vehicle) return;
    for (int i = 0; i < v.vehicle->getNumWheels(); ++i) {
      const auto& w = v.owner->wheels_[i];
      v.vehicle->setSteeringValue(w.steering, i);
      v.vehicle->applyEngineForce(w.engine, i);
      // A brake force of 500 over a step of 0.02 s becomes an impulse of 10. Negative input counts
      // as no brake.
      v.vehicle->setBrake(std::max(w.brake, 0.f) * dt, i);  // Bullet brakes by impulse
    }
  }

  // --- the whole scene ---

  void Sync() {
    // Colliders come first, since attaching them changes the bodies' solids and mass. Bodies then
    // update mass and enter the world, and vehicles go last because they need both results.
    // `attachmentsDirty` may be cleared only once all colliders have seen it.
    for (auto& cs : colliders) SyncCollider(*cs);
    attachmentsDirty = false;
    for (auto& b : bodies) SyncBody(*b);
    for (auto& v : vehicles) SyncVehicle(*v);
  }

  // Null for a stale id, for a component that is no collider and for a collider that has left the
  // world.
  static Collider* LiveCollider(ObjectId id) {
    auto* c = dynamic_cast<Collider*>(Object::Resolve(id));
    return c && c->inWorld() ? c : nullptr;
  }

  ObjectId ColliderIdOf(const btCollisionObject& o, int childIndex) const {
    ObjectId id = IdOf(o);
    // An object with a collider's id is that collider's own. Only a rigid body's object needs the
    // child index to find which of its solids was touched.
    if (!dynamic_cast<Rigidbody*>(Object::Resolve(id))) return id;
    auto* comp = static_cast<const btCompoundShape*>(o.getCollisionShape());
    // Bullet may give an index that names no child, such as -1; the first child then stands for
    // the body.
    if (childIndex < 0 || childIndex >= comp->getNumChildShapes()) childIndex = 0;
    if (comp->getNumChildShapes() == 0) return {};
    return IdOf(*comp->getChildShape(childIndex));
  }

  // Gives the speed from before the step, as the solver has already slowed what collided. Objects
  // that carry a collider's own id, static solids and triggers, report zero.
  static glm::vec3 VelocityOf(const btCollisionObject& o) {
    if (auto* rb = dynamic_cast<Rigidbody*>(Object::Resolve(IdOf(o)))) {
      if (rb->state_) return rb->state_->stepVelocity;
    }
    return glm::vec3(0.f);
  }

  // Gathers the contact points of the last step by collider pair. One pair may be spread over
  // several manifolds, and their points end up in one entry.
  std::map<PairKey, Found> Collect() {
    std::map<PairKey, Found> now;
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int count = m->getNumContacts();
      if (count == 0) continue;
      const btCollisionObject* oa = m->getBody0();
      const btCollisionObject* ob = m->getBody1();
      bool trigger = !oa->hasContactResponse() || !ob->hasContactResponse();
      float limit = trigger ? 0.f : kContactOffset;
      for (int k = 0; k < count; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        float d = pt.getDistance();
        // A trigger needs real overlap, while solids count up to the offset: at a distance of
        // 0.005 a solid pair touches and a trigger pair does not. At exactly 0 the same holds.
        if (trigger ? !(d < limit) : d > limit) continue;
        ObjectId ia = ColliderIdOf(*oa, pt.m_index0);
        ObjectId ib = ColliderIdOf(*ob, pt.m_index1);
        if (!ia.valid() || !ib.valid() || ia == ib) continue;
        // The smaller id becomes `a`. Velocities and the normal are swapped along with it, so they
        // match the key and not Bullet's order.
        bool swap = PackId(ib) < PackId(ia);
        PairKey key{swap ? PackId(ib) : PackId(ia), swap ? PackId(ia) : PackId(ib), trigger};
        Found& f = now[key];
        if (f.contacts.empty()) {
          f.velA = VelocityOf(swap ? *ob : *oa);
          f.velB = VelocityOf(swap ? *oa : *ob);
        }
        glm::vec3 mid = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
        glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // from B towards A
        f.contacts.push_back({mid, swap ? -normal : normal, d, pt.getAppliedImpulse()});
      }
    }
    return now;
  }

  // Walks the old and new pairs together in key order. With A and B before and B and C now, it
  // yields Exit A, Stay B and Enter C. Dropping forgotten pairs first is what keeps a removed
  // collider from causing an Exit.
  std::vector<Event> Diff(std::map<PairKey, Found>&& now) {
    DropForgotten();
    std::vector<Event> events;
    std::map<PairKey, bool> next;
    auto ni = now.begin();
    auto pi = touching.begin();
    while (ni != now.end() || pi != touching.end()) {
      bool takeNow = pi == touching.end() || (ni != now.end() && ni->first < pi->first);
      bool takePrev = ni == now.end() || (pi != touching.end() && pi->first < ni->first);
      if (takeNow) {
        events.push_back({EventKind::Enter, ni->first, std::move(ni->second)});
        next.emplace(ni->first, true);
        ++ni;
      } else if (takePrev) {
        // An Exit carries an empty Found, so its contacts, velocities and impulse are all empty or
        // zero.
        events.push_back({EventKind::Exit, pi->first, {}});
        ++pi;
      } else {
        events.push_back({EventKind::Stay, ni->first, std::move(ni->second)});
        next.emplace(ni->first, true);
        ++ni;
        ++pi;
      }
    }
    // Replaced before any callback runs, so what callbacks remove is taken from the new set at the
    // next diff.
    touching = std::move(next);
    return events;
  }

  static Collision MakeCollision(const Event& e, bool sideB, Collider& self, Collider& other) {
    Collision c;
    c.collider = &other;
    c.gameObject = other.gameObject();
    c.rigidbody = other.attachedRigidbody();
    glm::vec3 vSelf = sideB ? e.found.velB : e.found.velA;
    glm::vec3 vOther = sideB ? e.found.velA : e.found.velB;
    c.relativeVelocity = vOther - vSelf;
    for (const RawContact& r : e.found.contacts) {
      // The stored normal points towards `a`, so it is flipped for `b`. Each receiver thus sees
      // normals towards itself, and the summed impulse is the push on it: four points of 0.2 under
      // a resting box give 0.8 upwards.
      glm::vec3 n = sideB ? -r.normal : r.normal;
      c.contacts.push_back({r.point, n, r.separation, &self, &other});
      c.impulse += n * r.impulse;
    }
    return c;
  }

  // Calls the behaviours on both sides of a pair. Callbacks may destroy or disable anything, so
  // objects and components are kept as ids and resolved again before each use.
  static void Deliver(const Event& e) {
    for (int side = 0; side < 2; ++side) {
      ObjectId selfId = FromKey(side ? e.key.b : e.key.a);
      ObjectId otherId = FromKey(side ? e.key.a : e.key.b);
      Collider* self = LiveCollider(selfId);
      Collider* other = LiveCollider(otherId);
      if (!self || !other) return;
      std::vector<ObjectId> receivers{self->gameObject()->id()};
      // The body's object is added only when it differs from the collider's, or its behaviours
      // would be called twice.
      if (Rigidbody* rb = self->attachedRigidbody(); rb && rb->gameObject() != self->gameObject()) {
        receivers.push_back(rb->gameObject()->id());
      }
      for (ObjectId goId : receivers) {
        auto* go = static_cast<GameObject*>(Object::Resolve(goId));
        if (!go || !go->activeInHierarchy()) continue;
        // The list is taken before the first call, so a behaviour that a callback adds to this
        // object does not get this event.
        std::vector<ObjectId> hooks;
        for (auto& comp : go->components()) {
          if (!comp->pendingDestroy() && dynamic_cast<Behaviour*>(comp.get())) {
            hooks.push_back(comp->id());
          }
        }
        for (ObjectId hid : hooks) {
          self = LiveCollider(selfId);
          other = LiveCollider(otherId);
          if (!self || !other) return;  // a callback took one of them out: nothing more
          auto* b = dynamic_cast<Behaviour*>(Object::Resolve(hid));
          if (!b || b->pendingDestroy() || !b->gameObject()->activeInHierarchy()) continue;
          if (e.key.trigger) {
            switch (e.kind) {
              case EventKind::Enter: b->OnTriggerEnter(*other); break;
              case EventKind::Stay: b->OnTriggerStay(*other); break;
              case EventKind::Exit: b->OnTriggerExit(*other); break;
            }
          } else {
            // Made again for each behaviour from the pointers just resolved, as an earlier
            // callback may have changed the attached body.
            Collision c = MakeCollision(e, side == 1, *self, *other);
            switch (e.kind) {
              case EventKind::Enter: b->OnCollisionEnter(c); break;
              case EventKind::Stay: b->OnCollisionStay(c); break;
              case EventKind::Exit: b->OnCollisionExit(c); break;
            }
          }
        }
      }
    }
  }

  std::vector<std::pair<int, PhysicsWorld::TriggerWatcher>> watchers;
  int lastWatch = 0;

  // When both colliders are triggers a watcher is called twice, with the roles exchanged.
  void Tell(const Event& e) {
    Collider* a = LiveCollider(FromKey(e.key.a));
    Collider* b = LiveCollider(FromKey(e.key.b));
    if (!a || !b) return;
    auto watchers_ = watchers;  // a watcher may stop watching
    for (auto& [token, w] : watchers_) {
      if (a->isTrigger) w(*a, *b);
      if (b->isTrigger) w(*b, *a);
    }
  }

  // A collider that leaves the world leaves its pairs: back in, it enters afresh. Done in one
  // pass before the next diff, not a pass per collider (a scene of n touching bodies unloads
  // n colliders over n(n-1)/2 pairs).
  void Forget(ObjectId colliderId) {
    forgotten.push_back(PackId(colliderId));
    // Bounds the list when colliders come and go without a step. With 65 entries and 10 touching
    // pairs it is cleaned now; with 1000 pairs it waits for the next diff.
    if (forgotten.size() > 64 && forgotten.size() > touching.size()) DropForgotten();  // no step for a while
  }
  void DropForgotten() {
    if (forgotten.empty()) return;
    std::sort(forgotten.begin(), forgotten.end());
    // The sorted list makes each lookup a binary search, so the whole pass visits each pair once.
    auto gone = [&](uint64_t k) { return std::binary_search(forgotten.begin(), forgotten.end(), k); };
    std::erase_if(touching, [&](const auto& p) { return gone(p.first.a) || gone(p.first.b); });
    forgotten.clear();
  }
  std::vector<uint64_t> forgotten;
};

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  engine_.SetPhysics(this);
}

PhysicsWorld::~PhysicsWorld() {
  // Another world may have taken this one's place in the engine, and that registration must stay.
  if (engine_.physics() == this) engine_.SetPhysics(nullptr);
  auto& im = *impl_;
  // Vehicles go first because they act on bodies, then colliders, which leave compounds that must
  // still exist, then the bodies. Clearing `state_` turns a later Remove by a component into a
  // no-op.
  for (auto& v : im.vehicles) {
    im.DropVehicle(*v);
    v->owner->state_ = nullptr;
  }
  for (auto& cs : im.colliders) {
    im.Detach(*cs);
    cs->collider->state_ = nullptr;
  }
  for (auto& b : im.bodies) {
    if (b->inWorld) im.world.removeRigidBody(b->body.get());
    b->rb->state_ = nullptr;
  }
  im.vehicles.clear();
  im.colliders.clear();
  im.bodies.clear();
}

PhysicsWorld& PhysicsWorld::Get() { return Engine::Current().Extension<PhysicsWorld>(); }

PhysicsWorld* PhysicsWorld::Find() {
  return Engine::HasCurrent() ? Engine::Current().FindExtension<PhysicsWorld>() : nullptr;
}

glm::vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Bullet's own call passes the new value only to awake bodies, so the loop sets it on each body
// and wakes the dynamic ones; otherwise a sleeping stack would ignore the change.
void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->gravity = g;
  impl_->world.setGravity(ToBt(g));
  for (auto& b : impl_->bodies) {
    impl_->ApplyGravity(*b);
    if (!b->rb->isKinematic()) b->body->activate(true);
  }
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::Step(float dt) {
  auto& im = *impl_;
  im.dt = dt;
  im.Sync();
  // Taken after Sync and before the solver, so contacts report the speed of approach.
  for (auto& b : im.bodies) b->stepVelocity = ToGlm(b->body->getLinearVelocity());
  // With 0 substeps Bullet advances exactly `dt` in one go and keeps no remainder, so the results
  // are final when it returns.
  im.world.stepSimulation(dt, 0, dt);
  // All Transforms are written before the first callback, so behaviours see the whole scene after
  // the step.
  for (auto& b : im.bodies) im.WriteBack(*b);
  for (auto& b : im.bodies) Impl::RecordStep(*b);  // before callbacks, which may place bodies
  for (const Event& e : im.Diff(im.Collect())) {
    // Watchers hear of an entered trigger before its behaviours do.
    if (e.kind == EventKind::Enter && e.key.trigger && !im.watchers.empty()) im.Tell(e);
    Impl::Deliver(e);
  }
}

int PhysicsWorld::WatchTriggers(TriggerWatcher watcher) {
  // Tokens count up from 1 and are not reused, so stopping an old token a second time removes
  // nobody else's watcher.
  impl_->watchers.emplace_back(++impl_->lastWatch, std::move(watcher));
  return impl_->lastWatch;
}

void PhysicsWorld::StopWatching(int token) {
  std::erase_if(impl_->watchers, [token](const auto& w) { return w.first == token; });
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance, QueryTriggerInteraction triggers) {
  auto& im = *impl_;
  float len = glm::length(direction);
  // The negated comparisons also reject NaN, for which a plain `<=` test would be false. On
  // failure `hit` is left untouched.
  if (!(len > 1e-8f) || !(maxDistance > 0.f) || !std::isfinite(len)) return false;
  im.Sync();
  glm::vec3 dir = direction / len;
  // Nothing lies beyond the world's bounds: a shorter ray keeps the hit point precise.
  btVector3 lo, hi;
  im.broadphase.getBroadphaseAabb(lo, hi);
  glm::vec3 mid = ToGlm((lo + hi) * 0.5f);
  // Distance to the centre of the bounds plus their half diagonal covers everything in them. From
  // 100 units away with bounds of 10 each way that is 100 + 17.3 + 1, so a ray of a million units
  // shrinks to about 118.
  float reach = glm::length(origin - mid) + glm::length(ToGlm((hi - lo) * 0.5f)) + 1.f;
  // Bounds that give no finite length cannot shorten the ray.
  if (!std::isfinite(reach)) reach = maxDistance;
  float far = std::min(maxDistance, reach);
  btVector3 from = ToBt(origin), to = ToBt(origin + dir * far);

  struct Callback : btCollisionWorld::ClosestRayResultCallback {
    bool withTriggers;
    int child = -1;
    Callback(const btVector3& f, const btVector3& t, bool trig)
        : ClosestRayResultCallback(f, t), withTriggers(trig) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (proxy->m_collisionFilterGroup == 0) return false;
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return withTriggers || o->hasContactResponse();
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
      // The base class updates the closest fraction, so the child must be noted before calling it,
      // and only for a nearer hit. For a compound, Bullet passes the child's index in
      // `m_triangleIndex`.
      if (r.m_hitFraction < m_closestHitFraction) {
        child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      }
      return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
    }
  } cb(from, to, triggers == QueryTriggerInteraction::Collide);
  im.world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  auto* collider = dynamic_cast<Collider*>(Object::Resolve(im.ColliderIdOf(*cb.m_collisionObject, cb.child)));
  if (!collider) return false;
  hit.collider = collider;
  hit.gameObject = collider->gameObject();
  hit.rigidbody = collider->attachedRigidbody();
  // The fraction runs along the shortened ray, so it is scaled by `far`: 0.25 of 118 is 29.5
  // units.
  hit.distance = cb.m_closestHitFraction * far;
  hit.point = origin + dir * hit.distance;
  hit.normal = glm::normalize(ToGlm(cb.m_hitNormalWorld));
  return true;
}

// Returns true when a blended placement was given. Otherwise the outputs hold the Transform's own
// position and rotation, so they are usable either way.
bool PhysicsWorld::DrawnPlacement(const Rigidbody& rb, glm::vec3& position, glm::quat& rotation) const {
  if (rb.state_ && Impl::Drawn(*rb.state_, engine_.stepFraction(), position, rotation)) return true;
  position = rb.transform().position();
  rotation = rb.transform().rotation();
  return false;
}

// One entry for each body in the world; those that need no blending carry the identity. The
// returned list is reused, so its contents last until the next call.
const std::vector<PhysicsWorld::DrawnOffset>& PhysicsWorld::DrawnOffsets() {
  auto& im = *impl_;
  im.drawn.clear();
  const float fraction = engine_.stepFraction();
  for (auto& b : im.bodies) {
    if (!b->inWorld) continue;
    glm::vec3 p;
    glm::quat q;
    DrawnOffset d{b->rb->gameObject(), glm::mat4(1.f), false};
    if (Impl::Drawn(*b, fraction, p, q)) {
      const Transform& tr = b->rb->transform();
      glm::mat4 drawn = glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q);
      glm::mat4 now = glm::translate(glm::mat4(1.f), tr.position()) * glm::mat4_cast(tr.rotation());
      // Multiplied from the left onto a world matrix, this moves it from the Transform's placement
      // to the drawn one. With the Transform at x = 1 and the drawn body at x = 0.25 it shifts by
      // -0.75.
      d.correction = drawn * glm::inverse(now);
      d.moved = true;
    }
    im.drawn.push_back(d);
  }
  return im.drawn;
}

size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }
size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }
size_t PhysicsWorld::touchingPairCount() const {
  // Pairs of removed colliders linger until the next diff, so they are dropped before counting.
  impl_->DropForgotten();
  return impl_->touching.size();
}

// Only records the collider; its shape is built and placed by the next Sync, when its fields and
// parents may have been set. Adding it twice does nothing.
void PhysicsWorld::Add(Collider& c) {
  if (c.state_) return;
  auto cs = std::make_unique<ColliderState>();
  cs->collider = &c;
  cs->id = c.id();
  cs->world = this;
  c.state_ = cs.get();
  impl_->colliders.push_back(std::move(cs));
}

void PhysicsWorld::Remove(Collider& c) {
  ColliderState* cs = c.state_;
  if (!cs) return;
  // Detaching comes before the state is erased, because Bullet and the body's solids list still
  // point into it.
  impl_->Detach(*cs);
  impl_->Forget(c.id());
  c.state_ = nullptr;
  std::erase_if(impl_->colliders, [cs](auto& p) { return p.get() == cs; });
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.state_) return;
  auto b = std::make_unique<BodyState>();
  b->rb = &rb;
  b->id = rb.id();
  b->world = this;
  b->compound = std::make_unique<btCompoundShape>();
  b->placeholder = std::make_unique<btSphereShape>(0.25f);
  b->placeholder->setUserIndex(0);
  b->placeholder->setUserIndex2(0);
  btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b->compound.get());
  b->body = std::make_unique<btRigidBody>(info);
  // Well below Bullet's defaults of 0.8 and 1.0, so a slowly moving body is not put to sleep in
  // mid-motion.
  b->body->setSleepingThresholds(0.05f, 0.05f);
  StoreId(*b->body, rb.id(), static_cast<int>(rb.id().slot));
  if (rb.isKinematic()) {
    // Set before ApplySettings, which would otherwise treat it as a switch of kind.
    b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  b->syncedScale = AbsScale(rb.transform());
  rb.state_ = b.get();
  BodyState& ref = *b;
  impl_->bodies.push_back(std::move(b));
  impl_->ApplySettings(ref);
  // Colliders that were static or belonged to a body higher up may now have this one as their
  // nearest, so all of them look again.
  impl_->attachmentsDirty = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  BodyState* b = rb.state_;
  if (!b) return;
  auto& im = *impl_;
  for (VehicleState* v : b->vehicles) {
    im.DropVehicle(*v);
    v->body = nullptr;
  }
  // A copy is needed because Detach removes entries from `solids`.
  for (ColliderState* s : std::vector<ColliderState*>(b->solids)) {
    im.Detach(*s);
    s->needsResolve = true;
  }
  for (auto& cs : im.colliders) {
    // Triggers follow the body without being in `solids`, so this second pass finds them by their
    // pointer.
    if (cs->body == b) {
      im.Detach(*cs);
      cs->needsResolve = true;
    }
  }
  if (b->inWorld) im.world.removeRigidBody(b->body.get());
  // With `state_` null, OwnerOf no longer finds this body when the colliders look for their owner
  // at the next Sync.
  rb.state_ = nullptr;
  std::erase_if(im.bodies, [b](auto& p) { return p.get() == b; });
  im.attachmentsDirty = true;
}

// The Bullet vehicle itself is built by SyncVehicle, once the chassis is in the world.
void PhysicsWorld::Add(RaycastVehicle& v) {
  if (v.state_) return;
  auto vs = std::make_unique<VehicleState>();
  vs->owner = &v;
  vs->world = this;
  v.state_ = vs.get();
  impl_->vehicles.push_back(std::move(vs));
}

void PhysicsWorld::Remove(RaycastVehicle& v) {
  VehicleState* vs = v.state_;
  if (!vs) return;
  impl_->DropVehicle(*vs);
  // The body keeps plain pointers to its vehicles, so the entry must go before the state is freed.
  if (vs->body) std::erase(vs->body->vehicles, vs);
  v.state_ = nullptr;
  std::erase_if(impl_->vehicles, [vs](auto& p) { return p.get() == vs; });
}

void PhysicsWorld::Refresh(Rigidbody& rb) {
  if (rb.state_) impl_->ApplySettings(*rb.state_);
}

}  // namespace bl
