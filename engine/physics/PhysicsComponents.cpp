#include "engine/physics/PhysicsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace bl {

void RegisterPhysicsComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& r = ComponentRegistry::Get();
  r.Register<Rigidbody>("Rigidbody");
  r.Register<BoxCollider>("BoxCollider");
  r.Register<SphereCollider>("SphereCollider");
  r.Register<CapsuleCollider>("CapsuleCollider");
  r.Register<MeshCollider>("MeshCollider");
  // Bodies that touch pair up: a heap of n of them keeps n(n-1)/2 contacts, so one load
  // may bring only so many (the busiest scene has 195 rigid bodies and 202 colliders).
  r.LimitPerLoad("Rigidbody", "rigid bodies", kMaxRigidbodiesPerLoad);
  for (const char* c : {"BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider"}) {
    r.LimitPerLoad(c, "colliders", kMaxCollidersPerLoad);
  }
}

}  // namespace bl
