#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/common/Mode.h"
#include "game/props/StartElevator.h"
#include "game/testing/GameHarness.h"
#include "game/traffic/GiveWay.h"
#include "game/traffic/WaypointSystem.h"
#include "game/traffic/pedestrianShow.h"
#include "game/traffic/TrafficCar.h"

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

  GameHarness h;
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

// The main road has traffic before the player gets to the give-way line, and a car passes in
// front of the line while the player stands at it: there is something to give way to.
TEST_F(PlayersLineTest, MainRoadTrafficMeetsThePlayerAtEveryGiveWayLine) {
  std::vector<LevelRef> junctions = LevelsWith<GiveWay>();
  ASSERT_GE(junctions.size(), 2u) << "the give-way levels are found";
  for (const LevelRef& l : junctions) {
    SCOPED_TRACE(l.name());
    GiveWay* line = nullptr;
    double reached = -1, passed = -1, released = -1;
    int runningOnArrival = 0, runningBefore = 0;
    std::vector<float> last;  // each main-road car's place along the road, last frame
    DriveOptions o;
    o.eachFrame = [&] {
      if (!line) {
        for (GiveWay* g : h.Find("Levels")->GetComponentsInChildren<GiveWay>()) line = g;
        return;
      }
      const Transform& setup = line->transform().parent()->transform();
      std::vector<GameObject*> cars;
      for (TrafficCar* t : setup.gameObject()->GetComponentsInChildren<TrafficCar>()) cars.push_back(t->gameObject());
      const bool held = line->heldBody() && line->heldBody()->constraints() != RigidbodyConstraints::None;
      if (reached < 0 && held) {
        reached = Time::time();
        runningOnArrival = runningBefore;  // as it was before the line sent anything
      }
      runningBefore = 0;
      for (GameObject* c : cars) runningBefore += !c->GetComponent<TrafficCar>()->stopped();
      if (reached >= 0 && released < 0 && !held) released = Time::time();
      // A car passing in front of the line: its place along the road changes sign.
      last.resize(cars.size(), 0.f);
      for (size_t i = 0; i < cars.size(); ++i) {
        const float x = setup.InverseTransformPoint(cars[i]->transform().position()).x -
                        setup.InverseTransformPoint(line->transform().position()).x;
        if (reached >= 0 && passed < 0 && last[i] < 0.f && x >= 0.f && std::abs(x) < 2.f) passed = Time::time();
        last[i] = x;
      }
    };
    LevelRun run = DriveLevel(h, *l.mode, l.index, 0, o);
    EXPECT_TRUE(run.cleared) << run.problem;
    ASSERT_GE(reached, 0) << "the car was held at the line";
    EXPECT_GE(runningOnArrival, 1) << "no main-road car was driving when the player reached the line";
    ASSERT_GE(passed, 0) << "no main-road car passed the line after the player reached it";
    EXPECT_LT(passed - reached, 5.0) << "the traffic came long after the player reached the line";
    EXPECT_LT(passed, released) << "the player was let go before the traffic had passed";
  }
}

// The walker at a crossing, heading for the far side (point 1), stops in front of the
// waiting car for its comic anger scene: swells, plays its anger clip, shrinks and walks on
// across, all while the car is still held.
TEST_F(PlayersLineTest, CrossingWalkerPlaysItsAngerSceneInFrontOfTheWaitingCar) {
  std::vector<LevelRef> crossings = LevelsWith<pedestrianShow>();
  ASSERT_GE(crossings.size(), 2u) << "the crossing levels are found";
  for (const LevelRef& l : crossings) {
    SCOPED_TRACE(l.name());
    WaypointSystem* walker = nullptr;
    const Rigidbody* body = nullptr;
    bool scene = false, clip = false, swelled = false, carHeld = true, walkedOn = false;
    DriveOptions o;
    o.eachFrame = [&] {
      if (!walker) {
        // The one the crossing sends across.
        for (pedestrianShow* p : h.Find("Levels")->GetComponentsInChildren<pedestrianShow>()) {
          if (GameObject* w = p->Pedestrian.get()) walker = w->GetComponent<WaypointSystem>();
        }
        if (GameObject* c = Car()) body = c->GetComponent<Rigidbody>();
        return;
      }
      if (walker->sizeUpCalled()) {
        scene = true;
        const auto* a = walker->gameObject()->GetComponent<Animation>();
        clip = clip || (a && a->IsPlaying(walker->anger.name()));
        const GameObject* figure = walker->gameObject()->children().empty() ? nullptr : walker->gameObject()->children()[0];
        swelled = swelled || (figure && figure->transform().localScale().x > 1.3f);
        carHeld = carHeld && body && body->constraints() != RigidbodyConstraints::None;
      } else if (scene && walker->go) {
        walkedOn = true;
      }
    };
    LevelRun run = DriveLevel(h, *l.mode, l.index, 0, o);
    EXPECT_TRUE(run.cleared) << run.problem;
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->num, 1) << "the crossing's walker heads for point 1";
    EXPECT_TRUE(scene) << "the anger scene never started";
    EXPECT_TRUE(clip) << "the anger clip never played";
    EXPECT_TRUE(swelled) << "the walker never swelled";
    EXPECT_TRUE(carHeld) << "the car was let go during the scene";
    EXPECT_TRUE(walkedOn) << "the walker did not walk on after it";
    EXPECT_FALSE(walker->gameObject()->activeSelf()) << "across and gone";
  }
}

}  // namespace
}  // namespace bl::test
