#pragma once
#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

// The camera rig behind the player's car. It moves the object that carries the Camera
// (this one, or the first below it): `thirdPersonDistance` behind the car and
// `thirdPersonHeight` above it, looking at a point `lookHeight` over the car, following
// the car's heading with `rotationSmoothing` and its place with `positionSmoothing`
// (rates per second; 0 snaps). A drag orbits the camera round the car; a moment after
// the drag ends it settles back behind the car. When `playerCar` changes, or the car
// jumps far, the camera cuts to its place instead of gliding there. It follows the car as
// drawn (between physics steps), and a wall between the car and the camera (any solid
// collider but the car's own and bodies the physics pushes about) brings the camera in
// front of it, and never inside the car's own body.
//
// While the car is in reverse the camera rises into the reverse view, high over the car
// and looking down the way it backs (eased in and out over `reverseBlendTime`); with
// `topView` set it stays in that view (looking the way the car drives) whatever the gear.
class ChaseCamera : public Behaviour, public PointerHandler {
 public:
  Ref<GameObject> playerCar;
  float thirdPersonDistance = 6.f;
  float thirdPersonHeight = 2.2f;
  // The same framing under the names the level scripts use.
  float& followDistance = thirdPersonDistance;
  float& followHeight = thirdPersonHeight;
  float lookHeight = 1.f;
  float positionSmoothing = 8.f;
  float rotationSmoothing = 4.f;
  float orbitSpeed = 0.25f;         // degrees per pixel of drag
  float minOrbitPitch = -10.f;      // degrees below the framing's own angle
  float maxOrbitPitch = 50.f;       // and above it
  float orbitReturnDelay = 1.5f;    // seconds after the drag before settling back
  float orbitReturnSpeed = 2.f;     // rate per second
  bool reverseView = true;          // rise into the view over the car while reversing
  bool topView = false;             // stay in that view
  float topHeight = 7.5f;           // metres over the car
  float topBack = 2.5f;             // behind it, against the way it goes
  float topAhead = 3.f;             // where it looks, ahead the way it goes
  float reverseBlendTime = 0.6f;    // seconds to ease fully in or out

  // The object it moves (the one with the Camera).
  GameObject* cameraObject() const;
  // Cuts to the framing on the next frame.
  void Snap() { snap_ = true; }
  // Orbits by a drag's movement, in pixels.
  void Orbit(glm::vec2 delta);
  float orbitYaw() const { return orbitYaw_; }
  float orbitPitch() const { return orbitPitch_; }
  // 0 behind the car .. 1 in the view over it.
  float overheadBlend() const { return overhead_; }

  void LateUpdate() override;
  void OnBeginDrag(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnEndDrag(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;

 private:
  glm::vec3 Framing(const glm::vec3& target, float yaw) const;
  // How far from `look` towards `camera` the view is clear of walls.
  float ClearDistance(const glm::vec3& look, const glm::vec3& camera, const GameObject& car) const;

  // The share of the view over the car to aim at now (0 or 1), and where it travels.
  float OverheadTarget(const GameObject& car, float& travel) const;
  // `eye`, or over the roof when it would be in (or at the near plane of) the car's body.
  static glm::vec3 AboveCar(const GameObject& car, glm::vec3 eye);

  Ref<GameObject> following_;
  float overhead_ = 0.f;         // eased share of the view over the car
  float overheadTravel_ = 1.f;   // +1 forward, -1 backwards
  glm::vec3 position_{0.f};
  float yaw_ = 0.f;  // degrees, the car's heading as followed
  float reach_ = 1e9f;  // metres from the look point the camera is let out to
  float orbitYaw_ = 0.f, orbitPitch_ = 0.f;
  float sinceDrag_ = 1e9f;
  bool dragging_ = false;
  bool snap_ = true;
};

}  // namespace bl
