/*
 * Turns held controls into forces on a raycast vehicle. Build makes the vehicle together with a
 * list of wheel details that shares its indexes. Keys, on-screen buttons and other code press
 * controls through the same per-control state, which each fixed step ramps into steering and
 * throttle, then revs, then engine, brake and steering values for each wheel. After that,
 * LateUpdate places the wheel visuals and sets the engine and tyre sounds from the same revs,
 * throttle and steering. The chosen gear is one flag, changed in FollowSelector alone, and it
 * decides the direction of drive and which speed limit applies.
 */
#include "packages/vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "packages/vehicle/SteeringRamp.h"
#include "packages/vehicle/SteeringWheel.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl {
namespace {

constexpr float kGravity = 9.81f;

// Share of the peak engine force by revs (0 idle .. 1 limit): a petrol car's hump.
float Torque(float revs) {
  struct Key {
    float r, t;
  };
  static constexpr Key keys[] = {{0.f, 0.7f}, {0.2f, 0.8f}, {0.55f, 1.f}, {0.85f, 0.95f}, {1.f, 0.75f}};
  revs = std::clamp(revs, 0.f, 1.f);
  // Finds the first key at or above the revs and blends from the key before it: revs of 0.375 lie
  // halfway between 0.2 and 0.55, so the share is halfway between 0.8 and 1, which is 0.9.
  for (size_t i = 1; i < std::size(keys); ++i) {
    if (revs <= keys[i].r) {
      float f = (revs - keys[i - 1].r) / (keys[i].r - keys[i - 1].r);
      return keys[i - 1].t + (keys[i].t - keys[i - 1].t) * f;
    }
  }
  return keys[std::size(keys) - 1].t;
}

// Moves value towards target by at most rate * dt and stops exactly on it, so a long step cannot
// overshoot.
float Approach(float value, float target, float rate, float dt) {
  float step = rate * dt;
  if (value < target) return std::min(target, value + step);
  return std::max(target, value - step);
}

size_t Index(ControlKind k) { return static_cast<size_t>(k); }

}  // namespace

void CarWheel::Reflect(Reflector& r) {
  r.field("visual", visual).field("position", position).field("front", front);
}

CarController::CarController() = default;
CarController::~CarController() = default;

void CarController::Awake() { Build(); }

void CarController::Build() {
  Rigidbody* rb = gameObject()->GetComponent<Rigidbody>();
  // An existing body keeps its own mass; only one added here gets 1300 kg.
  if (!rb) {
    rb = gameObject()->AddComponent<Rigidbody>();
    rb->SetMass(1300.f);
  }
  if (rb->mass() < 100.f) {
    Log::Format("'{}': a car of {} kg handles like a toy (cars weigh 1100 to 1500 kg)",
                gameObject()->path(), rb->mass());
  }
  rb->SetCenterOfMass(centerOfMass);
  body_ = rb;
  vehicle_ = std::make_unique<RaycastVehicle>(*rb);
  // Cleared along with the new vehicle, because wheel i of the vehicle and entry i of this list
  // must describe the same wheel.
  wheelInfo_.clear();

  struct Place {
    glm::vec3 centre;
    Wheel info;
  };
  std::vector<Place> places;
  const Transform& t = transform();
  if (wheels.empty()) {
    float x = track * 0.5f, z = wheelbase * 0.5f;
    // The default layout runs front left, front right, rear left, rear right, with the car's
    // origin midway between the wheels and left at negative x.
    for (int i = 0; i < 4; ++i) {
      Place p;
      p.info.front = i < 2;
      p.info.left = i % 2 == 0;
      p.centre = {p.info.left ? -x : x, wheelRadius, p.info.front ? z : -z};
      places.push_back(p);
    }
  } else {
    for (const CarWheel& w : wheels) {
      Place p;
      p.centre = w.position;
      // A visual overrides the written position. Its rotation relative to the car is kept too, so
      // that LateUpdate can add the wheel's motion without losing the way the model was turned.
      if (GameObject* v = w.visual.get()) {
        p.centre = t.InverseTransformPoint(v->transform().position());
        p.info.visual = v;
        p.info.visualBase = glm::inverse(t.rotation()) * v->transform().rotation();
      }
      p.info.front = w.front;
      p.info.left = p.centre.x < 0.f;
      places.push_back(p);
    }
  }
  // The springs carry the car's weight: hang each wheel so that it stands where placed.
  float n = static_cast<float>(std::max<size_t>(places.size(), 1));
  // How far a spring is pressed in when the car stands still. Mass cancels out, as the stiffness
  // is taken per kilogram: four wheels at a stiffness of 20 give 9.81 / 80, about 0.12 m.
  float sag = kGravity / (n * std::max(suspensionStiffness, 1.f));
  float frontZ = 0.f, rearZ = 0.f;
  int fronts = 0, rears = 0;
  for (const Place& p : places) {
    WheelSettings s;
    s.connection = p.centre + glm::vec3(0.f, suspensionRestLength - sag, 0.f);
    s.radius = wheelRadius;
    s.suspensionRestLength = suspensionRestLength;
    s.maxSuspensionTravel = suspensionRestLength;
    s.suspensionStiffness = suspensionStiffness;
    s.dampingRelaxation = suspensionDamping;
    s.dampingCompression = suspensionDamping * 0.85f;
    s.frictionSlip = grip;
    // Six times the wheel's even share of the car's weight, so a hard landing cannot push back
    // without limit.
    s.maxSuspensionForce = 6.f * rb->mass() * kGravity / n;
    s.rollInfluence = 0.05f;
    s.steered = p.info.front;
    vehicle_->AddWheel(s);
    wheelInfo_.push_back(p.info);
    (p.info.front ? frontZ : rearZ) += p.centre.z;
    ++(p.info.front ? fronts : rears);
  }
  if (fronts) frontZ /= fronts;
  if (rears) rearZ /= rears;
  // Half the distance between the mean front and mean rear axle; an axle with no wheels counts as
  // z = 0. The floor of 0.1 keeps the later divisions and turning radii away from zero.
  axleHalfLength_ = std::max((frontZ - rearZ) * 0.5f, 0.1f);
}

// Signed km/h, negative when rolling backwards whichever gear is chosen; zero until Build has run.
float CarController::speed() const { return vehicle_ ? vehicle_->forwardSpeedKmh() : 0.f; }

float CarController::currentMaxSteerAngle() const {
  // Blends from the low-speed angle to the high-speed one and stays there beyond the given speed.
  // With 30 and 10 degrees and a speed of 100 km/h, the limit at 50 km/h is 20 degrees.
  float f = highSpeedSteerAngleAtSpeed > 0.f
                ? std::clamp(std::abs(speed()) / highSpeedSteerAngleAtSpeed, 0.f, 1.f)
                : 0.f;
  return maxSteerAngle + (highSpeedSteerAngle - maxSteerAngle) * f;
}

float CarController::steerAngle() const { return steer_ * currentMaxSteerAngle(); }

// Freezing either horizontal axis is enough to count as held; freezing only the height is not.
bool CarController::isHeld() const {
  Rigidbody* rb = body_.get();
  if (!rb) return false;
  RigidbodyConstraints c = rb->constraints();
  return rb->isKinematic() || Has(c, RigidbodyConstraints::FreezePositionX) ||
         Has(c, RigidbodyConstraints::FreezePositionZ);
}

glm::vec3 CarController::rearAxle() const {
  return transform().TransformPoint({0.f, 0.f, -axleHalfLength_});
}

ControlButton* CarController::button(ControlKind kind) const {
  const Ref<ControlButton>* named = nullptr;
  switch (kind) {
    case ControlKind::Throttle: named = &gasButton; break;
    case ControlKind::Brake: named = &brakeButton; break;
    case ControlKind::Left: named = &leftButton; break;
    case ControlKind::Right: named = &rightButton; break;
    case ControlKind::Handbrake: named = &handbrakeButton; break;
  }
  // A button named on this car wins; otherwise one is looked up by kind at every call, so buttons
  // may come and go while the car runs.
  if (ControlButton* b = named->get()) return b;
  return ControlButton::Find(kind);
}

bool CarController::IsPressed(ControlKind kind) const {
  if (ControlButton* b = button(kind)) return b->pressing;
  return heldWithoutButton_[Index(kind)];
}

// Writes to the place IsPressed reads from: the button if there is one, else the car's own flag.
// Keeping both on the same lookup is what lets keys, buttons and code act as one control.
void CarController::Press(ControlKind kind, bool down) {
  if (ControlButton* b = button(kind)) {
    if (down) {
      b->Press();
    } else {
      b->Release();
    }
  } else {
    heldWithoutButton_[Index(kind)] = down;
  }
}

void CarController::SetGear(bool reverse) {
  // The gear is set before the selector moves, so a listener called by SetValue finds no change
  // and the sound is not played twice. It also makes this work with no selector at all.
  FollowSelector(reverse ? 1.f : 0.f);
  if (Scrollbar* s = gearSelector.get()) s->SetValue(reverse ? 1.f : 0.f);
}

void CarController::ChangeGear() {
  // With a gear button set, the click is the whole action: the gear flag is not touched here, and
  // a button that cannot be clicked leaves the gear alone.
  if (Button* b = gearButton.get()) {
    if (b->IsInteractable()) b->Click();
    return;
  }
  SetGear(!reverse_);
}

void CarController::FollowSelector(float value) {
  const bool reverse = value >= 0.5f;
  // Silent until the first Update, so taking over the selector's value in OnEnable makes no gear
  // sound.
  if (reverse != reverse_ && gearHeard_ && isActiveAndEnabled()) {
    if (AudioSource* s = ChildSource(gearSound, "Gear Sound", gearVolume); s && !gearClip.empty()) s->PlayOneShot(gearClip);
  }
  reverse_ = reverse;
}

AudioSource* CarController::ChildSource(Ref<AudioSource>& slot, const char* name, float volume) {
  // Made on first need as a child of the car and kept in the slot. The volume applies only to a
  // source created here; one assigned beforehand keeps its own.
  if (!slot) {
    GameObject* go = GameObject::Create(name, gameObject());
    auto* src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    src->volume = volume;
    slot = src;
  }
  return slot.get();
}

void CarController::UpdateTyres(float dt) {
  // Sideways pull of the turn the car is making: v^2 tan(steer) / wheelbase.
  const float v = std::abs(speed()) / 3.6f;
  const float wb = std::max(axleHalfLength_ * 2.f, 0.5f);
  // The pull is in g: at 10 m/s with 10 degrees of steering and a 2.6 m wheelbase it is 100 *
  // 0.176 / 2.6 / 9.81, about 0.69.
  const float pull = v * v * std::tan(glm::radians(std::abs(steerAngle()))) / wb / kGravity;
  // Starts at the threshold and is full at twice it: with a threshold of 0.4 g, a pull of 0.6 g
  // gives 0.5. A threshold of zero turns cornering squeal off, but not the handbrake's.
  float want = squealFromG > 0.f ? std::clamp((pull - squealFromG) / squealFromG, 0.f, 1.f) : 0.f;
  if (IsPressed(ControlKind::Handbrake) && v > 4.f) want = std::max(want, std::min(1.f, v / 10.f));
  if (isHeld()) want = 0.f;
  // Eases towards the wanted level; capping the share at 1 keeps a long frame from overshooting.
  squeal_ += (want - squeal_) * std::min(1.f, dt * 10.f);
  if (squeal_ < 0.02f && !tyreSound) return;  // no source until the tyres first slide
  AudioSource* src = ChildSource(tyreSound, "Tyre Sound", 0.f);
  if (!src || squealClip.empty()) return;
  src->volume = maxSquealVolume * squeal_;
  src->pitch = 0.9f + 0.25f * squeal_;
  if (squeal_ >= 0.02f && src->isActiveAndEnabled() && !src->isPlaying()) {
    src->clip = squealClip;
    src->loop = true;
    src->Play();
  } else if (squeal_ < 0.02f && src->isPlaying()) {
    src->Stop();
  }
}

void CarController::OnEnable() {
  if (Scrollbar* s = gearSelector.get()) {
    // Remembers which scrollbar the token belongs to, since gearSelector may point elsewhere by
    // the time the listener is removed.
    listened_ = s;
    listenToken_ = s->AddListener([this](float v) { FollowSelector(v); });
    FollowSelector(s->value());
  }
}

void CarController::OnDisable() {
  if (Scrollbar* s = listened_.get()) s->RemoveListener(listenToken_);
  listened_.reset();
  heldWithoutButton_.fill(false);
  throttle_ = 0.f;
  if (vehicle_) {
    // Left alone, the wheels keep the last forces: park it.
    for (int i = 0; i < vehicle_->wheelCount(); ++i) {
      vehicle_->SetEngineForce(i, 0.f);
      // Each wheel gets a brake as strong as the whole car's weight, or a fixed value when the
      // body is already gone.
      vehicle_->SetBrake(i, body_ ? body_->mass() * kGravity : 1e4f);
    }
  }
}

void CarController::Update() {
  gearHeard_ = true;  // from now on a change of gear is the driver's, and heard
  if (gearSelector.get() != listened_.get()) {  // the selector was swapped by code
    // Goes through a full disable and enable to move the listener, which also clears the throttle
    // and the flags of controls without buttons. The parking brakes set on the way last until the
    // next fixed step.
    OnDisable();
    OnEnable();
  }
  if (!useKeyboard) return;
  // Driving, the arrows and the confirm key are the car's, not the menus'.
  if (!isHeld() && Time::timeScale() > 0.f) EventSystem::current().navigator().ClaimKeys();
  const InputState& in = Engine::Current().input();
  const InputBindings& keys = InputBindings::current();
  struct Map {
    ControlKind kind;
    Action action;
  };
  static constexpr Map map[] = {{ControlKind::Throttle, Action::Accelerate},
                                {ControlKind::Brake, Action::Brake},
                                {ControlKind::Left, Action::SteerLeft},
                                {ControlKind::Right, Action::SteerRight},
                                {ControlKind::Handbrake, Action::Handbrake}};
  // Acts only on key events, so an idle keyboard does not let go of a control that a finger or
  // other code is holding.
  for (const Map& m : map) {
    if (keys.Down(in, m.action)) {
      Press(m.kind, true);
    } else if (keys.Released(in, m.action)) {
      Press(m.kind, false);
    }
  }
  if (keys.Down(in, Action::Gear)) ChangeGear();
}

float CarController::SteerTarget() const {
  // Left and right together cancel out. Wheel and tilt are added on top, and the sum is clamped at
  // the end.
  float target = (IsPressed(ControlKind::Right) ? 1.f : 0.f) - (IsPressed(ControlKind::Left) ? 1.f : 0.f);
  if (VehicleSettings::steerWithWheel) {
    if (SteeringWheel* w = SteeringWheel::Find()) target += w->input();
  }
  if (VehicleSettings::steerWithTilt && tiltSensitivity > 0.f) {
    float g = Engine::Current().input().acceleration().x;
    float tilt = std::clamp(g / tiltSensitivity, -1.f, 1.f);
    // Ignores small tilts, so a device held nearly level does not make the car wander.
    if (std::abs(tilt) > 0.05f) target += tilt;
  }
  return std::clamp(target, -1.f, 1.f);
}

void CarController::FixedUpdate() {
  if (!vehicle_) return;
  float dt = Time::deltaTime();
  float target = SteerTarget();
  // The order matters: steering and throttle first, then the revs that use the throttle, then the
  // forces that use all three.
  steer_ = SteeringRamp{steerRampTime, steerReturnTime}.Step(steer_, target, dt);
  bool gas = IsPressed(ControlKind::Throttle);
  // Full throttle takes a quarter of a second to build and half that to fall away.
  throttle_ = Approach(throttle_, gas ? 1.f : 0.f, gas ? 4.f : 8.f, dt);
  UpdateRevs(dt);
  ApplyForces(dt);
}

void CarController::UpdateRevs(float dt) {
  float s = std::abs(speed());
  float r;
  if (reverse_) {
    // Reverse is a single gear, reaching two thirds of the rev range at its top speed.
    r = s / std::max(maxReverseSpeed * 1.5f, 1.f);
  } else {
    // An automatic box: the revs climb through each gear and drop at the change.
    static constexpr float tops[] = {20.f, 38.f, 58.f, 85.f, 120.f, 1e9f};
    // The huge last entry always ends the search. At 48 km/h the gear runs from 38 to 58, so frac
    // is 0.5 and r is 0.45 + 0.225 = 0.675; just under 20 km/h r nears 0.85, then drops to 0.45 at
    // the change.
    size_t g = 0;
    while (s >= tops[g]) ++g;
    float lo = g ? tops[g - 1] : 0.f;
    // The top gear is treated as ending at 200 km/h, as its real entry would leave frac near zero.
    float frac = std::min((s - lo) / (std::min(tops[g], 200.f) - lo), 1.f);
    r = g == 0 ? frac * 0.85f : 0.45f + 0.45f * frac;
  }
  r += 0.1f * throttle_;
  if (s < 2.f) r = std::max(r, 0.3f * throttle_);  // revving against the clutch
  float target = idleRpm + (maxRpm - idleRpm) * std::clamp(r, 0.f, 1.f);
  if (rpm_ <= 0.f) rpm_ = idleRpm;
  rpm_ = Approach(rpm_, target, target > rpm_ ? 6000.f : 4000.f, dt);
}

void CarController::ApplyForces(float) {
  RaycastVehicle& v = *vehicle_;
  Rigidbody* rb = body_.get();
  float mass = rb ? rb->mass() : 1300.f;
  float kmh = speed();
  float dir = reverse_ ? -1.f : 1.f;
  // Speed in the direction of the chosen gear; negative while the car still rolls the other way.
  float along = kmh * dir;
  float limit = std::max(reverse_ ? maxReverseSpeed : maxSpeed, 0.f);
  bool braking = IsPressed(ControlKind::Brake);
  bool handbrake = IsPressed(ControlKind::Handbrake);

  float drive = 0.f;
  if (throttle_ > 0.f && !braking) {
    // Full force until 3 km/h below the limit, then down to none at it: with a limit of 60, 58.5
    // km/h leaves half.
    float taper = std::clamp((limit - along) / 3.f, 0.f, 1.f);  // eases off near the limit
    float revs = (rpm_ - idleRpm) / std::max(maxRpm - idleRpm, 1.f);
    drive = maxMotorForce * Torque(revs) * throttle_ * taper * dir;
  }
  float brake = braking ? brakeForce : 0.f;
  if (along > limit + 0.5f) {
    // Over the limit (it was lowered, or downhill): brake back down to it.
    brake = std::max(brake, std::min(brakeForce, (along - limit) * mass * 0.6f));
  }
  if (drive == 0.f && brake == 0.f) {
    // Rolling resistance and engine braking; at a standstill it holds itself.
    brake = (std::abs(kmh) < 1.f && throttle_ == 0.f) ? 0.6f * mass * kGravity
                                                      : std::max(coastDeceleration, 0.f) * mass;
  }

  int n = v.wheelCount();
  int driven = 0, rears = 0;
  for (const Wheel& w : wheelInfo_) {
    // When not all wheels drive, the comparison picks the front wheels for FrontWheels and the
    // rear ones otherwise.
    bool d = driveType == DriveType::AllWheels || (driveType == DriveType::FrontWheels) == w.front;
    driven += d;
    rears += !w.front;
  }
  // Ackermann: the inner front wheel turns tighter than the outer.
  float delta = glm::radians(steerAngle());
  float inner = delta, outer = delta;
  // Nearly straight wheels skip this, as the turning radius would run off to infinity.
  if (std::abs(delta) > 1e-4f) {
    float wb = axleHalfLength_ * 2.f;
    float radius = wb / std::tan(std::abs(delta));
    // Each wheel's radius is the middle one less or plus half the track. With a 2.6 m wheelbase, a
    // 1.5 m track and 20 degrees of steering, the inner wheel turns about 22.1 degrees and the
    // outer 18.2.
    inner = std::atan(wb / std::max(radius - track * 0.5f, 1e-3f));
    outer = std::atan(wb / (radius + track * 0.5f));
    if (delta < 0.f) {
      inner = -inner;
      outer = -outer;
    }
  }
  for (int i = 0; i < n; ++i) {
    const Wheel& w = wheelInfo_[i];
    bool d = driveType == DriveType::AllWheels || (driveType == DriveType::FrontWheels) == w.front;
    bool isInner = (delta > 0.f) != w.left;  // right turn: the right wheels are inside
    v.SetSteering(i, w.front ? (isInner ? inner : outer) : 0.f);
    // The foot brake is shared by all the wheels, the handbrake by the rear ones alone, which also
    // lose their drive while it is on.
    float b = brake / static_cast<float>(std::max(n, 1));
    if (handbrake && !w.front) b += handbrakeForce / static_cast<float>(std::max(rears, 1));
    float e = d && driven ? drive / static_cast<float>(driven) : 0.f;
    if (handbrake && !w.front) e = 0.f;
    v.SetEngineForce(i, e);
    // A wheel gets engine force or brake in a step, not both.
    v.SetBrake(i, e != 0.f ? 0.f : b);
  }
}

void CarController::LateUpdate() {
  if (!vehicle_) return;
  for (int i = 0; i < vehicle_->wheelCount() && i < static_cast<int>(wheelInfo_.size()); ++i) {
    GameObject* visual = wheelInfo_[i].visual.get();
    if (!visual) continue;
    WheelState ws = vehicle_->wheel(i);
    // The stored base rotation goes on the right, so it is applied to the model before the wheel's
    // own steering and spin.
    visual->transform().SetPositionAndRotation(ws.position, ws.rotation * wheelInfo_[i].visualBase);
  }
  UpdateSound();
  UpdateTyres(Time::deltaTime());
}

void CarController::UpdateSound() {
  AudioSource* src = engineSound.get();
  if (!src) src = gameObject()->GetComponent<AudioSource>();
  if (!src) return;
  float revs = std::clamp((rpm_ - idleRpm) / std::max(maxRpm - idleRpm, 1.f), 0.f, 1.f);
  src->pitch = minEnginePitch + (maxEnginePitch - minEnginePitch) * revs;
  // Throttle and revs count equally above the idle volume: with an idle volume of 0.4, full
  // throttle at half revs gives 0.4 + 0.6 * 0.75 = 0.85, before the cap.
  float loud = idleEngineVolume + (1.f - idleEngineVolume) * std::clamp(0.5f * throttle_ + 0.5f * revs, 0.f, 1.f);
  src->volume = std::clamp(std::min(loud, maxEngineSoundVolume), 0.f, 1.f);
  // Checked every frame, so the loop starts again after the source has been stopped or disabled.
  if (!src->clip.empty() && src->isActiveAndEnabled() && !src->isPlaying()) {
    src->loop = true;
    src->Play();
  }
}

void CarController::Reflect(Reflector& r) {
  r.field("maxSpeed", maxSpeed, Range::Between(0, 500)).field("maxReverseSpeed", maxReverseSpeed, Range::Between(0, 500));
  r.field("maxMotorForce", maxMotorForce, Range::Between(0, 1000000)).field("brakeForce", brakeForce, Range::Between(0, 1000000));
  r.field("handbrakeForce", handbrakeForce, Range::Between(0, 1000000)).field("coastDeceleration", coastDeceleration, Range::Between(0, 1000));
  r.field("driveType", driveType);
  r.field("maxSteerAngle", maxSteerAngle, Range::Between(0, 89)).field("highSpeedSteerAngle", highSpeedSteerAngle, Range::Between(0, 89));
  r.field("highSpeedSteerAngleAtSpeed", highSpeedSteerAngleAtSpeed, Range::Above(0, 500));
  r.field("steerRampTime", steerRampTime, Range::Between(0, 10)).field("steerReturnTime", steerReturnTime, Range::Between(0, 10));
  r.field("tiltSensitivity", tiltSensitivity, Range::Above(0, 100));
  r.field("wheels", wheels).field("wheelbase", wheelbase, Range::Above(0, 100)).field("track", track, Range::Above(0, 100));
  // Wheel size, suspension, grip and centre of mass are read in Build, so changing them later does
  // not reach wheels already made.
  r.field("wheelRadius", wheelRadius, Range::Above(0, 10)).field("suspensionRestLength", suspensionRestLength, Range::Between(0, 10));
  r.field("suspensionStiffness", suspensionStiffness, Range::Between(0, 1000000)).field("suspensionDamping", suspensionDamping, Range::Between(0, 1000000));
  r.field("grip", grip, Range::Between(0, 100)).field("centerOfMass", centerOfMass, Range::Between(-100, 100));
  r.field("engineSound", engineSound).field("maxEngineSoundVolume", maxEngineSoundVolume, Range::Between(0, 1));
  r.field("idleEngineVolume", idleEngineVolume, Range::Between(0, 1)).field("minEnginePitch", minEnginePitch, Range::Above(0, 4));
  r.field("maxEnginePitch", maxEnginePitch, Range::Above(0, 4)).field("idleRpm", idleRpm, Range::Between(0, 100000)).field("maxRpm", maxRpm, Range::Above(0, 100000));
  r.field("gearSelector", gearSelector).field("gearButton", gearButton);
  r.field("gasButton", gasButton).field("brakeButton", brakeButton);
  r.field("leftButton", leftButton).field("rightButton", rightButton);
  r.field("handbrakeButton", handbrakeButton).field("useKeyboard", useKeyboard);
  r.field("tyreSound", tyreSound).field("gearSound", gearSound).field("gearVolume", gearVolume, Range::Between(0, 1));
  r.field("squealClip", squealClip).field("gearClip", gearClip);
  r.field("squealFromG", squealFromG, Range::Between(0, 10)).field("maxSquealVolume", maxSquealVolume, Range::Between(0, 1));
  r.op("ChangeGear", this, &CarController::ChangeGear);
  r.op("SetGear", this, &CarController::SetGear);
}

}  // namespace bl
