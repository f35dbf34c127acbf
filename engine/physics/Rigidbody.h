#pragma once
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"

namespace bl {

namespace detail {
struct BodyState;
}

// Axes a body may not move along or turn about, in world space. Combine with |.
enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
  FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool Has(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<uint8_t>(set) & static_cast<uint8_t>(flag)) == static_cast<uint8_t>(flag);
}
// Content: a name ("FreezePosition"), a list of names (["FreezePositionX",
// "FreezePositionZ"]) or the number.
void ReadValue(const DataValue& v, RigidbodyConstraints& out, ReadContext& ctx);

enum class ForceMode : uint8_t {
  Force,           // newtons, over the step
  Impulse,         // newton-seconds, at once
  Acceleration,    // m/s², over the step, whatever the mass
  VelocityChange,  // m/s, at once, whatever the mass
};

// Makes its object a body moved by the physics: gravity, forces and contacts move it and
// the physics writes its placement back to the Transform after every step. Placing the
// object by code (Transform) teleports the body; a kinematic body is moved only by code
// (its moves push what they meet) and is never moved by the physics. The body takes part
// while its object is active in hierarchy; it is shaped by the colliders on its object
// and below it that have no nearer Rigidbody.
//
// Velocities are in m/s and rad/s. Setting a velocity is obeyed at once, except along
// frozen axes, which keep their place whatever is set.
class Rigidbody final : public Component {
 public:
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float kg);
  float drag() const { return drag_; }  // linear damping per second
  void SetDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool on);

  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool on);

  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);

  // In the object's local frame; automatic (the middle of its colliders) unless set.
  glm::vec3 centerOfMass() const;
  void SetCenterOfMass(const glm::vec3& local);
  void ResetCenterOfMass();
  glm::vec3 worldCenterOfMass() const;

  glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const;
  void SetAngularVelocity(const glm::vec3& w);
  glm::vec3 GetPointVelocity(const glm::vec3& worldPoint) const;

  void AddForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const glm::vec3& f, const glm::vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);

  // Places the object, as writing its Transform does: a kinematic body moved up to 0.5 m
  // per step carries and pushes what it meets; longer moves, and dynamic bodies, teleport.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();
  bool inWorld() const;

  void OnHierarchyActiveChanged(bool active) override;
  void Reflect(Reflector& r) override;

 private:
  friend class PhysicsWorld;
  void Apply();  // pushes every setting to the Bullet body

  float mass_ = 1.f;
  float drag_ = 0.f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool customCom_ = false;
  glm::vec3 com_{0.f};
  detail::BodyState* state_ = nullptr;
};

}  // namespace bl
