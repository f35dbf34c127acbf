#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"

namespace bl {

class Rigidbody;
namespace detail {
struct VehicleState;
}

// One wheel of a raycast vehicle. The wheel hangs from `connection` (object-local, at the
// top of its suspension travel) along the body's down axis and turns about its right axis.
struct WheelSettings {
  glm::vec3 connection{0.f};
  float radius = 0.33f;
  float suspensionRestLength = 0.3f;  // m of travel below `connection`
  float maxSuspensionTravel = 0.25f;  // m above and below the rest length
  // Spring per kg of the body (N/m/kg), and damping per kg while compressing and
  // extending: 25, 2.5 and 3 give a car's soft but settled ride.
  float suspensionStiffness = 25.f;
  float dampingCompression = 2.5f;
  float dampingRelaxation = 3.f;
  float maxSuspensionForce = 20000.f;  // N
  float frictionSlip = 2.5f;           // grip: above this share of the load it slides
  float rollInfluence = 0.05f;         // how much side grip rolls the body (0..1)
  bool steered = false;
};

struct WheelState {
  bool grounded = false;
  glm::vec3 contactPoint{0.f};
  glm::vec3 contactNormal{0.f, 1.f, 0.f};
  float suspensionLength = 0.f;  // m from the connection to the wheel centre
  glm::vec3 position{0.f};       // world, wheel centre
  glm::quat rotation{1.f, 0.f, 0.f, 0.f};  // world, steering and rolling included
  float steering = 0.f;          // radians, positive to the right
  float rotationAngle = 0.f;     // radians rolled
  float skid = 1.f;              // 1 while gripping, towards 0 while sliding
};

// Wheels on a rigid body, each a ray with a spring (Bullet's raycast vehicle). The wheels
// act while the body is in the physics world and dynamic; set forces, brakes and
// steering before each step (in FixedUpdate). Rays ignore triggers and the body itself.
class RaycastVehicle {
 public:
  explicit RaycastVehicle(Rigidbody& chassis);
  ~RaycastVehicle();
  RaycastVehicle(const RaycastVehicle&) = delete;
  RaycastVehicle& operator=(const RaycastVehicle&) = delete;

  int AddWheel(const WheelSettings& w);
  int wheelCount() const { return static_cast<int>(wheels_.size()); }
  const WheelSettings& settings(int wheel) const { return wheels_.at(wheel).settings; }

  void SetSteering(int wheel, float radians);
  void SetEngineForce(int wheel, float newtons);  // along the wheel's heading
  void SetBrake(int wheel, float newtons);        // resists rolling, up to this force
  WheelState wheel(int index) const;
  // Along the body's forward axis, km/h (negative when rolling back).
  float forwardSpeedKmh() const;
  bool active() const;  // the wheels are in a world and acting

  Rigidbody* chassis() const { return chassis_.get(); }

 private:
  friend class PhysicsWorld;
  struct Wheel {
    WheelSettings settings;
    float steering = 0, engine = 0, brake = 0;
    float rotation = 0;
  };
  Ref<Rigidbody> chassis_;
  std::vector<Wheel> wheels_;
  detail::VehicleState* state_ = nullptr;
};

}  // namespace bl
