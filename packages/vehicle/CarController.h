#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflector.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/ControlButton.h"

namespace bl {

class AudioSource;
class Button;
class RaycastVehicle;
class Scrollbar;

// A wheel of the car. With a `visual`, the wheel sits where that model stands in the
// scene and the model is turned and rolled every frame; without one, at `position`
// (the wheel's centre, in the car's frame, when the car stands on level ground).
struct CarWheel {
  Ref<GameObject> visual;
  glm::vec3 position{0.f};
  bool front = false;
  void Reflect(Reflector& r);
};

enum class DriveType : uint8_t { FrontWheels, RearWheels, AllWheels };
BL_ENUM_NAMES(DriveType, {"FrontWheels", DriveType::FrontWheels},
              {"RearWheels", DriveType::RearWheels}, {"AllWheels", DriveType::AllWheels});

// Drives a car on four sprung wheels (a raycast vehicle on the car's Rigidbody, which it
// adds when there is none). The player's controls are ControlButtons, held while their
// `pressing` flag is set: throttle, brake, left, right, handbrake; the keyboard holds the
// same buttons through the player's key bindings (accelerate, brake, steer, handbrake; the
// gear action presses `gearButton`). Steering follows the buttons, or the on-screen wheel or
// the device's tilt as VehicleSettings says, along a SteeringRamp, and narrows with speed. The gear selector (a scrollbar, 0 forward, 1 reverse) is
// followed whenever its value changes; the throttle drives in the selected direction up
// to `maxSpeed` (or `maxReverseSpeed`), and the brake stops the car either way. Standing
// still without throttle it holds itself, so it does not creep on slopes.
//
// Frozen or kinematic, the car keeps running (revs, sound, wheels) but cannot move.
class CarController : public Behaviour {
 public:
  CarController();
  ~CarController() override;

  float maxSpeed = 30.f;          // km/h
  float maxReverseSpeed = 12.f;   // km/h
  float maxMotorForce = 4000.f;   // N at the driven wheels at the torque peak
  float brakeForce = 12000.f;     // N, all wheels together
  float handbrakeForce = 8000.f;  // N, rear wheels
  float coastDeceleration = 1.f;  // m/s² off the throttle (rolling and engine braking)
  DriveType driveType = DriveType::FrontWheels;

  float maxSteerAngle = 35.f;               // degrees, at walking pace
  float highSpeedSteerAngle = 12.f;         // degrees, at highSpeedSteerAngleAtSpeed
  float highSpeedSteerAngleAtSpeed = 80.f;  // km/h
  float steerRampTime = 0.6f;    // s from straight to full lock with a key or button held
  float steerReturnTime = 0.35f;  // s from full lock back to straight once let go
  float tiltSensitivity = 0.35f;            // sideways gravity (g) that gives full lock

  std::vector<CarWheel> wheels;  // none given: four, from the measures below
  float wheelbase = 2.6f;
  float track = 1.55f;
  float wheelRadius = 0.32f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 25.f;  // N/m per kg of car
  float suspensionDamping = 3.f;     // per kg of car, extending (compression takes 85%)
  float grip = 2.5f;                 // tyre friction, share of the wheel's load
  glm::vec3 centerOfMass{0.f, 0.45f, 0.f};  // low, so it does not tip

  Ref<AudioSource> engineSound;  // the car's own audio source when unset
  float maxEngineSoundVolume = 1.f;
  float idleEngineVolume = 0.35f;
  float minEnginePitch = 0.8f;
  float maxEnginePitch = 2.f;
  float idleRpm = 800.f;
  float maxRpm = 6000.f;

  // The tyres and the gear lever, each on a source of its own (made on a child when
  // unset): the squeal looped while the tyres slide (sideways pull past `squealFromG`, or
  // the handbrake at speed), the clunk at every change of gear.
  Ref<AudioSource> tyreSound, gearSound;
  float gearVolume = 0.6f;
  AudioClip squealClip{"tyre_squeal", 1.f};
  AudioClip gearClip{"gear_clunk", 0.25f};
  float squealFromG = 0.45f;  // sideways pull (g) where the squeal starts; full at twice that
  float maxSquealVolume = 0.75f;

  Ref<Scrollbar> gearSelector;  // value below 0.5 drives forward, from 0.5 reverses
  Ref<Button> gearButton;       // the gear control the player taps; G presses it
  // The controls; unset, the first ControlButton of each kind in the scene.
  Ref<ControlButton> gasButton, brakeButton, leftButton, rightButton, handbrakeButton;
  bool useKeyboard = true;

  // What the car is doing.
  float speed() const;  // km/h along its heading, negative while rolling back
  float rpm() const { return rpm_; }
  bool isReverse() const { return reverse_; }
  float steerInput() const { return steer_; }    // -1 full left .. 1 full right
  float steerAngle() const;                      // degrees at the middle of the front axle
  float currentMaxSteerAngle() const;            // degrees, narrowed for the speed
  float throttle() const { return throttle_; }   // 0..1 as applied
  float squeal() const { return squeal_; }       // 0..1, how hard the tyres slide
  bool isHeld() const;  // frozen along the ground, or kinematic
  Rigidbody* rigidbody() const { return body_.get(); }
  RaycastVehicle* vehicle() const { return vehicle_.get(); }
  glm::vec3 rearAxle() const;  // world point midway between the rear wheels

  // The controls, as a player holds them.
  ControlButton* button(ControlKind kind) const;
  bool IsPressed(ControlKind kind) const;
  void Press(ControlKind kind, bool down);
  // Selects the gear (through the selector when there is one).
  void SetGear(bool reverse);
  // What the gear control does: `gearButton` when set, else the selector flips.
  void ChangeGear();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void Reflect(Reflector& r) override;

 private:
  struct Wheel {
    Ref<GameObject> visual;
    glm::quat visualBase{1.f, 0.f, 0.f, 0.f};  // the model's turn relative to the car
    bool front = false;
    bool left = false;
  };
  void Build();
  void ApplyForces(float dt);
  void FollowSelector(float value);
  void UpdateSound();
  void UpdateTyres(float dt);
  AudioSource* ChildSource(Ref<AudioSource>& slot, const char* name, float volume);
  void UpdateRevs(float dt);
  float SteerTarget() const;

  Ref<Rigidbody> body_;
  std::unique_ptr<RaycastVehicle> vehicle_;
  std::vector<Wheel> wheelInfo_;
  Ref<Scrollbar> listened_;
  int listenToken_ = 0;
  std::array<bool, 5> heldWithoutButton_{};  // keys of kinds with no button in the scene
  bool reverse_ = false;
  float steer_ = 0.f;
  float throttle_ = 0.f;
  float rpm_ = 0.f;
  float squeal_ = 0.f;
  bool gearHeard_ = false;  // gears set before the first frame are the level's set-up, not heard
  float axleHalfLength_ = 1.3f;  // from the middle to each axle
};

}  // namespace bl
