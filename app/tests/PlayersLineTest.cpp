#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/modules/GameModules.h"
#include "game/props/StartElevator.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {

struct LevelRef {
  const Mode* mode;
  int index;  // zero-based
  std::string name() const { return mode->name + " " + std::to_string(index + 1); }
};

// The shipped levels, as the props and road rules they hold are driven by a player: on the
// autopilot's line and off it.
class PlayersLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameModules();
    Log::SetConsoleEnabled(false);
    h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    ResetHandOverState();
  }

  // Every level of every mode whose objects, as the mode scenes build them, pass `holds`
  // (nothing is driven).
  std::vector<LevelRef> LevelsWhere(const std::function<bool(const GameObject& level)>& holds) {
    std::vector<LevelRef> out;
    for (const Mode& m : ModeCatalogue::Get().modes()) {
      if (!h.LoadScene(m.name)) {
        ADD_FAILURE() << h.scenes().lastError();
        continue;
      }
      GameObject* levels = h.Find("Levels");
      if (!levels) continue;
      for (int i = 0; i < m.levelCount(); ++i) {
        GameObject* level = levels->FindChild("Level " + std::to_string(i + 1));
        if (level && holds(*level)) out.push_back({&m, i});
      }
    }
    return out;
  }
  template <class T>
  std::vector<LevelRef> LevelsWith() {
    return LevelsWhere([](const GameObject& level) { return level.GetComponentInChildren<T>(true) != nullptr; });
  }

  GameObject* Car() { return Engine::Current().world().FindWithTag("Player"); }

  Harness h;
};

float PitchDegrees(const Transform& t) {
  glm::vec3 f = t.forward();
  return glm::degrees(std::asin(std::clamp(f.y, -1.f, 1.f)));
}

// A lift carries the car up level and on its deck, frame by frame: the car's height over
// the platform and its pitch stay what they were when it drove on, for the whole ride, and
// it leaves at the top at the deck's height.
TEST_F(PlayersLineTest, LiftCarriesTheCarLevelOnItsPlatform) {
  std::vector<LevelRef> lifts = LevelsWith<StartElevator>();
  ASSERT_GE(lifts.size(), 3u) << "the lift levels are found";
  for (const LevelRef& l : lifts) {
    SCOPED_TRACE(l.name());
    Transform* platform = nullptr;
    const Transform* car = nullptr;
    const Rigidbody* body = nullptr;
    float startY = 0.f, rest = 0.f, restPitch = 0.f;
    float worstHeight = 0.f, worstPitch = 0.f, topY = 0.f;
    int frames = 0;
    bool done = false;
    DriveOptions o;
    o.eachFrame = [&] {
      if (!platform) {
        // The lift of this level: the one the car drives onto.
        GameObject* c = Car();
        for (StartElevator* s : h.Find("Levels")->GetComponentsInChildren<StartElevator>()) {
          if (auto* a = s->gameObject()->GetComponentInParent<Animator>(); a && c && c->GetComponent<Rigidbody>()) {
            platform = &a->transform();
            car = &c->transform();
            body = c->GetComponent<Rigidbody>();
            startY = platform->position().y;
          }
        }
        return;
      }
      const float lifted = platform->position().y - startY;
      if (lifted <= 0.f) {
        // On the platform before it moves: how the car stands on it.
        rest = car->position().y - platform->position().y;
        restPitch = PitchDegrees(*car);
        return;
      }
      // The ride: from the platform's first move to the car's release at the top.
      if (done || body->constraints() == RigidbodyConstraints::None) {
        done = frames > 0;
        return;
      }
      ++frames;
      worstHeight = std::max(worstHeight, std::abs(car->position().y - platform->position().y - rest));
      worstPitch = std::max(worstPitch, std::abs(PitchDegrees(*car) - restPitch));
      topY = std::max(topY, platform->position().y);
    };
    LevelRun run = DriveLevel(h, *l.mode, l.index, 0, o);
    EXPECT_TRUE(run.cleared) << run.problem;
    ASSERT_NE(platform, nullptr);
    EXPECT_GT(frames, 300) << "the ride was sampled, frame by frame";
    EXPECT_LT(worstHeight, 0.08f) << "the car sank into (or rose off) its platform";
    EXPECT_LT(worstPitch, 2.5f) << "the car tipped on its platform";
    EXPECT_GT(topY - startY, 2.9f) << "the ride went to the top";
  }
}

// A player need not drive the autopilot's line: along the left and the right edge of the
// road every lesson level still stops the car at its give-way line and its crossing, holds
// it on its lift and ferry, and counts its gates, checkpoints and junctions.
TEST_F(PlayersLineTest, EveryLessonIsMetAlongBothEdgesOfTheRoad) {
  std::vector<LevelRef> lessons = LevelsWhere([](const GameObject& level) {
    for (const Collider* c : level.GetComponentsInChildren<Collider>(true)) {
      if (c->isTrigger && IsLessonZone(*c->gameObject())) return true;
    }
    return false;
  });
  ASSERT_GE(lessons.size(), 15u) << "the lesson levels are found";
  for (const LevelRef& l : lessons) {
    SCOPED_TRACE(l.name());
    LevelRun centre = DriveLevel(h, *l.mode, l.index, 0);
    ASSERT_TRUE(centre.cleared) << centre.problem;
    EXPECT_FALSE(centre.lessons.empty()) << "the route meets the level's lesson";
    for (const std::string& fault : LessonsOffTheLine(h, *l.mode, l.index, 0, centre)) ADD_FAILURE() << fault;
  }
}

}  // namespace
}  // namespace bl::test
