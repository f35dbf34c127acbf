/*
 * Checks particle systems through a test engine: the emission cycle, the cap, motion, replay by
 * seed, frozen time, blending over life and loading from a scene. Most tests make a system that
 * does not play by itself, set its fields, then call Play or Emit and run frames of 1/60 s.
 * Expected counts follow from rate, burst and lifetime, so changing one of these settings means
 * working the numbers out again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/Harness.h"

namespace bl {
namespace {

class ParticleSystemTest : public ::testing::Test {
 protected:
  // Runs before each test, which is fine because registration happens only once.
  void SetUp() override { RegisterParticleComponents(); }

  // A system set up while inactive, so playOnAwake acts when it is switched on.
  static ParticleSystem* Make(const char* name, bool playOnAwake = false) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->playOnAwake = playOnAwake;
    go->SetActive(true);
    return ps;
  }

  // The test framework builds a new fixture for each test, so systems made in one do not show up
  // in another.
  Harness h;
};

TEST_F(ParticleSystemTest, ACycleBurstsThenEmitsAtItsRateAndEndsWithoutLoop) {
  ParticleSystem* ps = Make("Confetti");
  ps->duration = 1.f;
  ps->looping = false;
  ps->burstCount = 10;
  ps->rateOverTime = 30.f;
  ps->startLifetime = 1.5f;
  ps->Play();
  h.Frame();
  EXPECT_EQ(ps->particleCount(), 10) << "the burst comes first, half a particle is owed";
  // Sixty frames at 0.5 each give 30, plus the burst of 10. Nothing has died yet, since lifetimes
  // are 1.5 s.
  h.RunFrames(59);
  EXPECT_EQ(ps->particleCount(), 40);
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->isPlaying()) << "playing while its particles live";
  // Now at 2 s: the burst and whatever was emitted in the first half second have outlived their
  // 1.5 s.
  h.RunFor(1.0);
  EXPECT_LE(ps->particleCount(), 30) << "the burst has died";
  EXPECT_GT(ps->particleCount(), 0);
  // The last particles were born at about 1 s and die at about 2.5 s, well before this point at
  // 3.05 s.
  h.RunFor(1.05);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, LoopingCyclesBurstAgainAndStopLetsParticlesLiveOut) {
  ParticleSystem* ps = Make("Sparks");
  ps->duration = 0.5f;
  ps->burstCount = 5;
  ps->rateOverTime = 0.f;
  // Longer than the whole test, so the count shows the bursts alone.
  ps->startLifetime = 10.f;
  ps->Play();
  h.RunFor(1.2);  // bursts at 0, 0.5 and 1.0 s
  EXPECT_EQ(ps->particleCount(), 15);
  ps->Stop();
  h.RunFor(1.0);
  EXPECT_EQ(ps->particleCount(), 15);
  // Stop ends playing at once, even with 15 particles still out.
  EXPECT_FALSE(ps->isPlaying());
  ps->Stop(/*clear=*/true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, EmitAddsAtOnceUpToTheCapWhetherPlayingOrNot) {
  ParticleSystem* ps = Make("Win");
  ps->maxParticles = 250;
  // 300 are asked for; the third call has room for only 50.
  for (int i = 0; i < 3; ++i) ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 250);
  EXPECT_FALSE(ps->isPlaying());
  ps->Emit(-4);
  EXPECT_EQ(ps->particleCount(), 250);
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheShapeAndFallWithGravity) {
  struct Case {
    ParticleShape shape;
    ParticleSpace space;
    float gravity;
  };
  for (Case c : {Case{ParticleShape::Cone, ParticleSpace::World, 0.f},
                 Case{ParticleShape::Cone, ParticleSpace::Local, 1.f},
                 Case{ParticleShape::Sphere, ParticleSpace::World, 1.f}}) {
    SCOPED_TRACE(fmt::format("shape {} space {} gravity {}", static_cast<int>(c.shape),
                             static_cast<int>(c.space), c.gravity));
    ParticleSystem* ps = Make("Fountain");
    ps->transform().SetLocalPosition({10, 0, 0});
    // Together with the offset, this makes the test fail if emission or WorldPosition leaves out
    // the object's transform.
    ps->transform().SetLocalEulerAngles({0, 0, -90});  // up turns to +x
    ps->shape = c.shape;
    ps->simulationSpace = c.space;
    // With no spread and no radius, cone particles all start at the emitter and fly straight along
    // its up axis, so the path can be predicted.
    ps->angle = 0.f;
    ps->radius = 0.f;
    ps->startSpeed = 2.f;
    ps->gravityModifier = c.gravity;
    ps->Emit(20);
    h.RunFor(0.5);
    for (const Particle& p : ps->particles()) {
      glm::vec3 w = ps->WorldPosition(p) - glm::vec3(10, 0, 0);
      // Euler steps overshoot the exact fall a little.
      float fall = 0.5f * 9.81f * c.gravity * 0.25f;
      if (c.shape == ParticleShape::Cone) {
        // Speed 2 for 0.5 s covers 1 unit.
        EXPECT_NEAR(w.x, 1.f, 1e-3f);
        // The exact fall is about 1.226. Thirty steps that update velocity before position give
        // about 1.267, within the tolerance of about 0.111.
        EXPECT_NEAR(w.y, -fall, 0.05f + 0.05f * fall);
        EXPECT_NEAR(w.z, 0.f, 1e-3f);
      } else {
        // A sphere has no single direction to test, so the fall is added back and the distance
        // from the centre compared.
        EXPECT_NEAR(glm::length(w + glm::vec3(0, fall, 0)), 1.f, 0.05f + 0.05f * fall);
      }
    }
    h.world().DestroyImmediate(ps->gameObject());
  }
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldOnesStay) {
  ParticleSystem* local = Make("Local");
  ParticleSystem* world = Make("World");
  world->simulationSpace = ParticleSpace::World;
  for (auto* ps : {local, world}) {
    ps->startSpeed = 0.f;
    ps->radius = 0.f;
    ps->Emit(1);
    // Moved after emitting: the local particle is carried along, while the world one keeps the
    // place it was born.
    ps->transform().SetLocalPosition({0, 5, 0});
  }
  EXPECT_EQ(local->WorldPosition(local->particles()[0]), glm::vec3(0, 5, 0));
  EXPECT_EQ(world->WorldPosition(world->particles()[0]), glm::vec3(0, 0, 0));
}

TEST_F(ParticleSystemTest, TheSameSeedReplaysTheSameParticles) {
  auto run = [](uint64_t seed) {
    // Made before the system, so that the system runs in this engine and draws from its seed.
    Harness other(seed);
    ParticleSystem* ps = Make("Smoke");
    ps->shape = ParticleShape::Sphere;
    ps->startSpeed = FloatRange(1.f, 3.f);
    ps->startLifetime = FloatRange(1.f, 2.f);
    ps->randomColors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    ps->Play();
    // Lifetimes are at least 1 s, so nothing emitted in this half second is lost from the
    // comparison.
    other.RunFor(0.5);
    std::vector<float> out;
    for (const Particle& p : ps->particles()) {
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.lifetime, p.color.r});
    }
    return out;
  };
  auto a = run(7);
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, run(7));
  // A different seed must change the result; otherwise the equality above would also hold for
  // values that ignore the seed.
  EXPECT_NE(a, run(8));
}

TEST_F(ParticleSystemTest, FrozenTimeHoldsParticlesAndDisablingClears) {
  ParticleSystem* ps = Make("Dust", /*playOnAwake=*/false);
  ps->startLifetime = 1.f;
  ps->Emit(3);
  Time::SetTimeScale(0.f);
  // Twice the lifetime passes, but a step of zero game time ages nothing.
  h.RunFor(2.0);
  // The scale is set through a static call, so it is put back before going on.
  Time::SetTimeScale(1.f);
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_FLOAT_EQ(ps->particles()[0].age, 0.f);

  ps->SetEnabled(false);
  EXPECT_EQ(ps->particleCount(), 0);
  // Read only in OnEnable, so it has to be set before the system is switched on again.
  ps->playOnAwake = true;
  ps->SetEnabled(true);
  EXPECT_TRUE(ps->isPlaying()) << "switched on, it plays";
  // Exactly one entry shows that disabling took the system off the list before enabling added it
  // again.
  EXPECT_EQ(ParticleSystem::All(), (std::vector<ParticleSystem*>{ps}));
}

TEST_F(ParticleSystemTest, OverLifetimeColourAndSize) {
  ParticleSystem* ps = Make("Puff");
  ps->startLifetime = 1.f;
  ps->startSpeed = 0.f;
  ps->startColor = Color(1, 1, 1, 1);
  ps->colorOverLifetime = true;
  ps->endColor = Color(1, 0, 0, 0);
  ps->startSize = 2.f;
  ps->endSizeScale = 0.f;
  ps->Emit(1);
  // Called directly for an exact quarter of the lifetime: green and alpha go from 1 to 0.75, and
  // size from 2 to 1.5.
  ps->Simulate(0.25f);
  const Particle& p = ps->particles()[0];
  EXPECT_FLOAT_EQ(p.color.g, 0.75f);
  EXPECT_FLOAT_EQ(p.color.a, 0.75f);
  EXPECT_FLOAT_EQ(p.size, 1.5f);
}

TEST_F(ParticleSystemTest, ReadsItsSettingsFromAScene) {
  Log::SetConsoleEnabled(false);
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Confetti", "components": [
      {"type": "ParticleSystem", "playOnAwake": false, "looping": false, "burstCount": 40,
       "startSpeed": [2, 6], "startLifetime": 3, "shape": "Sphere", "simulationSpace": "World",
       "randomColors": ["#ff0000", "#00ff00"], "texture": "soft_dot"}]}]})"))
      << h.scenes().lastError();
  auto* ps = h.Find("Confetti")->GetComponent<ParticleSystem>();
  EXPECT_EQ(ps->startSpeed.min, 2.f);
  EXPECT_EQ(ps->startSpeed.max, 6.f);
  EXPECT_EQ(ps->shape, ParticleShape::Sphere);
  EXPECT_FALSE(ps->isPlaying());
  // Operations work on a system that is not playing, and 100 is below the default cap of 1000.
  EXPECT_TRUE(h.Invoke("Confetti", "Emit", OpArg::Int(100)));
  EXPECT_EQ(ps->particleCount(), 100);
  // Three numbers are neither a single value nor a pair, so the load must fail with the field's
  // full path in the message.
  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "Bad", "components": [
      {"type": "ParticleSystem", "startSpeed": [1, 2, 3]}]}]})",
                               "Bad"));
  EXPECT_EQ(
      h.scenes().lastError(),
      "Bad.json: object 'Bad': field 'ParticleSystem.startSpeed': expected a number or [min, max]");
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace bl
