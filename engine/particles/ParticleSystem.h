#pragma once
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"

namespace bl {

// A value picked at random between two bounds for each particle. Content writes a number
// (both bounds) or [min, max].
struct FloatRange {
  float min = 0.f;
  float max = 0.f;
  FloatRange() = default;
  FloatRange(float v) : min(v), max(v) {}
  FloatRange(float lo, float hi) : min(lo), max(hi) {}
  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};
void ReadValue(const DataValue& v, FloatRange& out, ReadContext& ctx);
struct Range;
void CheckRange(const FloatRange& v, const Range& range, ReadContext& ctx);

enum class ParticleShape : uint8_t {
  Cone,    // from a disc of `radius` across the object's up axis, within `angle` of up
  Sphere,  // from inside a ball of `radius`, in every direction
};
enum class ParticleSpace : uint8_t {
  Local,  // particles move with the emitter
  World,  // particles stay where they were emitted
};
BL_ENUM_NAMES(ParticleShape, {"Cone", ParticleShape::Cone}, {"Sphere", ParticleShape::Sphere});
BL_ENUM_NAMES(ParticleSpace, {"Local", ParticleSpace::Local}, {"World", ParticleSpace::World});

struct Particle {
  glm::vec3 position{0.f};  // in the simulation space
  glm::vec3 velocity{0.f};  // units per second, same space
  Color color;              // now
  Color startColor;
  float size = 1.f;  // now, world units across
  float startSize = 1.f;
  float rotation = 0.f;         // degrees about the view axis
  float angularVelocity = 0.f;  // degrees per second
  float age = 0.f;
  float lifetime = 1.f;
  float normalizedAge() const { return lifetime > 0.f ? age / lifetime : 1.f; }
};

// Emits and moves particles for the renderer to draw as camera-facing sprites (`texture`
// names the procedural picture; "" is a soft dot). A cycle lasts `duration` seconds: it
// starts with `burstCount` particles and emits `rateOverTime` per second; a looping system
// starts the next cycle, another stops emitting. `Emit(n)` adds n particles at once,
// playing or not. Particles advance in the motion step of the frame, on game time, and
// every random choice comes from the engine's seeded generator, so a run replays exactly.
// Disabling the system (or its object) stops it and clears its particles; with
// `playOnAwake` enabling it plays it.
class ParticleSystem : public Behaviour {
 public:
  // Cycle
  float duration = 5.f;
  bool looping = true;
  bool playOnAwake = true;
  // Each particle at birth
  FloatRange startLifetime{5.f};
  FloatRange startSpeed{5.f};
  FloatRange startSize{1.f};
  FloatRange startRotation{0.f};
  FloatRange angularVelocity{0.f};
  Color startColor = Color::White();
  std::vector<Color> randomColors;  // if any: each particle takes one of these instead
  // Over its life
  bool colorOverLifetime = false;  // blends to endColor by the end of its life
  Color endColor{1.f, 1.f, 1.f, 0.f};
  float endSizeScale = 1.f;     // size at the end of its life, times its start size
  float gravityModifier = 0.f;  // times 9.81 m/s² down
  // Emission
  float rateOverTime = 10.f;
  int burstCount = 0;
  int maxParticles = 1000;
  ParticleShape shape = ParticleShape::Cone;
  float angle = 25.f;  // cone half-angle, degrees
  float radius = 1.f;
  ParticleSpace simulationSpace = ParticleSpace::Local;
  std::string texture;

  void Play();
  // Stops emitting; the particles already out live on unless `clear`.
  void Stop(bool clear = false);
  void StopEmitting() { Stop(false); }
  void Clear() { particles_.clear(); }
  void Emit(int count);
  // From Play until stopped, or (without loop) until its cycle is over and the last
  // particle has died.
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  // Seconds into the current cycle.
  float time() const { return time_; }
  glm::vec3 WorldPosition(const Particle& p) const;

  // Moves the particles on by `dt` seconds and emits what the cycle asks for (the frame
  // does this; tools and tests may too).
  void Simulate(float dt);

  // Enabled systems of the current engine, in the order they were enabled.
  static std::vector<ParticleSystem*> All();

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  void EmitOne(Random& random);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool emitting_ = false;
  bool burstPending_ = false;
  float time_ = 0.f;
  float emitCarry_ = 0.f;
};

}  // namespace bl
