/*
 * Emits, moves and retires particles. Enabling a system adds it to a list held by a per-engine
 * simulation, which steps the listed systems in the motion step; disabling takes it off and clears
 * its particles. Each step first ages and moves the particles already out, then drops the dead,
 * then emits what the burst and the rate ask for. Play and Stop only set the state that the next
 * step acts on, whereas Emit adds particles at once.
 */
#include "engine/particles/ParticleSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextureLibrary.h"

namespace bl {
namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kGravity = 9.81f;

// Advances the enabled particle systems of one engine in the motion step.
class ParticleSimulation final : public MotionSystem {
 public:
  // The engine is handed a pointer to this object, so the destructor has to take it back.
  explicit ParticleSimulation(Engine& engine) : engine_(engine) { engine_.AddMotion(this, Order::Particles); }
  ~ParticleSimulation() override { engine_.RemoveMotion(this); }
  void Advance(float dt, float) override {
    if (dt <= 0.f) return;
    // Ids: a system may be disabled or destroyed by another's change of state.
    std::vector<ObjectId> ids;
    ids.reserve(systems.size());
    for (auto* s : systems) ids.push_back(s->id());
    for (ObjectId id : ids) {
      // Looked up again just before use: the id resolves to null once the object is gone, and a
      // system switched off earlier in this pass is skipped.
      if (auto* s = static_cast<ParticleSystem*>(Object::Resolve(id));
          s && s->isActiveAndEnabled()) {
        s->Simulate(dt);
      }
    }
  }
  // Not owned; OnEnable appends and OnDisable erases, which is why Advance walks a copy of the
  // ids.
  std::vector<ParticleSystem*> systems;

 private:
  Engine& engine_;
};

Color Lerp(const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); }
}  // namespace

void ReadValue(const DataValue& v, FloatRange& out, ReadContext& ctx) {
  float lo = 0, hi = 0;
  if (v.isNumber()) {
    ReadValue(v, lo, ctx);
    out = FloatRange(lo);
    return;
  }
  if (v.kind != DataValue::Kind::Array || v.items.size() != 2 || !v.items[0].isNumber() ||
      !v.items[1].isNumber()) {
    // The reads below index both items without another check, so they rely on Fail not returning.
    ctx.Fail("expected a number or [min, max]");
  }
  ReadValue(v.items[0], lo, ctx);
  ReadValue(v.items[1], hi, ctx);
  if (lo > hi) {
    // Points the error at the lower bound inside the array rather than at the whole field.
    ctx.fieldPath.push_back("[0]");
    ctx.Fail(OutOfRange(ValueText(lo), fmt::format("at most the max, {}", hi)));
  }
  out = FloatRange(lo, hi);
}

// With both ends inside the limits, whatever is picked between them is too.
void CheckRange(const FloatRange& v, const Range& range, ReadContext& ctx) {
  CheckRange(v.min, range, ctx);
  CheckRange(v.max, range, ctx);
}

void ParticleSystem::Play() {
  // Only a system still emitting ignores the call; one that is just waiting for its last particles
  // starts a new cycle.
  if (playing_ && emitting_) return;
  playing_ = emitting_ = true;
  time_ = 0.f;
  emitCarry_ = 0.f;
  burstPending_ = burstCount > 0;
}

void ParticleSystem::Stop(bool clear) {
  playing_ = emitting_ = burstPending_ = false;
  if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
  if (count <= 0) return;
  Random& random = Random::Global();
  // Particles beyond the cap are dropped, not kept for later.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) EmitOne(random);
}

// The random draws happen in a fixed order, and changing it changes what a given seed replays.
void ParticleSystem::EmitOne(Random& random) {
  glm::vec3 dir, pos;
  if (shape == ParticleShape::Sphere) {
    // An even pick of height plus an even angle around the axis spreads directions evenly over the
    // sphere.
    float z = random.Range(-1.f, 1.f);
    float phi = random.Range(0.f, 2.f * kPi);
    float ring = std::sqrt(std::max(0.f, 1.f - z * z));
    dir = {ring * std::cos(phi), z, ring * std::sin(phi)};
    // The cube root fills the ball evenly: a draw of 0.125 lands at half the radius, which
    // encloses an eighth of the volume.
    pos = dir * (radius * std::cbrt(random.value()));
  } else {
    // A disc across the up axis; directions within `angle` of up.
    float r = radius * std::sqrt(random.value());
    float theta = random.Range(0.f, 2.f * kPi);
    pos = {r * std::cos(theta), 0.f, r * std::sin(theta)};
    // Picking the cosine evenly, not the angle, keeps directions from crowding around up. An angle
    // of 0 leaves only straight up; 180 allows every direction.
    float cosMax = std::cos(std::clamp(angle, 0.f, 180.f) * kPi / 180.f);
    float c = random.Range(cosMax, 1.f);
    float s = std::sqrt(std::max(0.f, 1.f - c * c));
    float phi = random.Range(0.f, 2.f * kPi);
    dir = {s * std::cos(phi), c, s * std::sin(phi)};
  }
  Particle p;
  float speed = startSpeed.Pick(random);
  p.velocity = dir * speed;
  p.position = pos;
  if (simulationSpace == ParticleSpace::World) {
    const Transform& t = transform();
    p.position = t.TransformPoint(pos);
    // Velocity is only rotated, so the object's scale does not change the speed.
    p.velocity = t.rotation() * p.velocity;
  }
  // A lifetime of 0 is accepted from content; the floor keeps the division in normalizedAge
  // meaningful.
  p.lifetime = std::max(1e-3f, startLifetime.Pick(random));
  p.startSize = p.size = std::max(0.f, startSize.Pick(random));
  p.rotation = startRotation.Pick(random);
  p.angularVelocity = angularVelocity.Pick(random);
  if (!randomColors.empty()) {
    p.startColor =
        randomColors[static_cast<size_t>(random.Range(0, static_cast<int>(randomColors.size())))];
  } else {
    p.startColor = startColor;
  }
  p.color = p.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.f) return;
  glm::vec3 gravity(0.f, -kGravity * gravityModifier, 0.f);
  // Local velocities live in the emitter's frame, so world down is turned into it; a tilted
  // emitter's particles still fall straight down.
  if (simulationSpace == ParticleSpace::Local)
    gravity = glm::inverse(transform().rotation()) * gravity;
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
    p.rotation += p.angularVelocity * dt;
    // A particle may pass its lifetime in this step and is erased only after the loop, so the
    // blend is capped at 1.
    float t = std::min(p.normalizedAge(), 1.f);
    if (colorOverLifetime) p.color = Lerp(p.startColor, endColor, t);
    // Start size 2 with an end scale of 3 gives 4 at half life.
    p.size = p.startSize * (1.f + (endSizeScale - 1.f) * t);
  }
  // Done before emission, so the dead free their places under maxParticles and newborns are not
  // aged in the step that makes them.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (emitting_) {
    if (burstPending_) {
      burstPending_ = false;
      Emit(burstCount);
    }
    float cycle = std::max(duration, 1e-3f);
    // Only time inside the cycle earns particles: with 0.01 s left, a step of 0.1 s at 30 per
    // second adds 0.3.
    float left = std::min(dt, cycle - time_);
    emitCarry_ += std::max(0.f, rateOverTime) * left;
    // The fraction is carried over: 30 per second at 1/60 s earns 0.5 a step, so one particle
    // appears every second step.
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    time_ += dt;
    if (time_ >= cycle - 1e-5f) {  // float frames: sixty of 1/60 s fall a hair short of 1
      if (looping) {
        time_ = std::fmod(time_, cycle);
        burstPending_ = burstCount > 0;
      } else {
        time_ = cycle;
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
  return simulationSpace == ParticleSpace::World ? p.position
                                                 : transform().TransformPoint(p.position);
}

std::vector<ParticleSystem*> ParticleSystem::All() {
  if (!Engine::HasCurrent()) return {};
  auto* sim = Engine::Current().FindExtension<ParticleSimulation>();
  return sim ? sim->systems : std::vector<ParticleSystem*>{};
}

void ParticleSystem::OnEnable() {
  Engine::Current().Extension<ParticleSimulation>().systems.push_back(this);
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  if (auto* sim = Engine::Current().FindExtension<ParticleSimulation>())
    std::erase(sim->systems, this);
  Stop(true);
}

void ParticleSystem::Reflect(Reflector& r) {
  // These limits apply to values that come through the reflector. C++ code can set the public
  // fields directly, which is why EmitOne and Simulate clamp some of them again.
  r.field("duration", duration, Range::Between(0, 3600))
      .field("looping", looping)
      .field("playOnAwake", playOnAwake)
      .field("startLifetime", startLifetime, Range::Between(0, 3600))
      .field("startSpeed", startSpeed, Range::Between(-1000, 1000))
      .field("startSize", startSize, Range::Between(0, 1000))
      .field("startRotation", startRotation, Range::Between(-36000, 36000))
      .field("angularVelocity", angularVelocity, Range::Between(-10000, 10000))
      .field("startColor", startColor)
      .field("randomColors", randomColors)
      .field("colorOverLifetime", colorOverLifetime)
      .field("endColor", endColor)
      .field("endSizeScale", endSizeScale, Range::Between(0, 1000))
      .field("gravityModifier", gravityModifier, Range::Between(-100, 100))
      .field("rateOverTime", rateOverTime, Range::Between(0, 10000))
      .field("burstCount", burstCount, Range::Between(0, 10000))
      .field("maxParticles", maxParticles, Range::Between(0, 100000))
      .field("shape", shape)
      .field("angle", angle, Range::Between(0, 180))
      .field("radius", radius, Range::Between(0, 1000))
      .field("simulationSpace", simulationSpace)
      .field("texture", texture)
      .known("texture", KnownPicture(texture), texture, kPictureLimit);
  // The Stop operation takes no argument and leaves living particles alone; Clear removes them.
  r.op("Play", this, &ParticleSystem::Play)
      .op("Stop", this, &ParticleSystem::StopEmitting)
      .op("Clear", this, &ParticleSystem::Clear)
      .op("Emit", this, &ParticleSystem::Emit);
}

}  // namespace bl
