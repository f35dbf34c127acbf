/*
 * Builds small scenes in code, steps them through the harness and checks how walkers, a looping
 * mover, a traffic car and checkpoint triggers react. The movers advance by themselves each frame,
 * while the player's car is placed into or out of a trigger and a few frames are then run so that
 * the contact is noticed. Delays are measured on the game clock, with a few frames of tolerance.
 * The fixtures build the shared objects, and the tests that loop over a Case table load a fresh
 * empty scene for each case.
 */
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Image.h"
#include "game/common/HandOverState.h"
#include "game/gameplay/GameManager.h"
#include "game/traffic/MyWaypointSystem.h"
#include "game/traffic/NextWaypointEnabler.h"
#include "game/traffic/TarmoraWaypointsHandler.h"
#include "game/traffic/TrafficCar.h"
#include "game/traffic/WaypointSystem.h"
#include "game/traffic/tests/TrafficFixture.h"
#include "packages/path/PathFollower.h"

namespace bl::test {
namespace {

class WalkerTest : public TrafficTest {
 protected:
  // A walker 10 m from point `num` (the points lie on the z axis), with its clips.
  WaypointSystem* Walker(int num, float angerLength = 1.5f) {
    GameObject* go = Make("Walker", {0, 0, 0});
    Make("Figure", {}, go);
    auto* anim = go->AddComponent<Animation>();
    // Off, so that the walk clip runs because of the Play call below and not by itself.
    anim->playAutomatically = false;
    for (const char* c : {"walk", "idle", "Talking"}) anim->AddClip(TimedClip(c, 1, WrapMode::Loop));
    anim->AddClip(TimedClip("anger", angerLength));
    auto* w = go->AddComponent<WaypointSystem>();
    // Both points share one place, so `num` changes only which index the walker heads for, not the
    // distance or the timing.
    w->Waypoints = {Make("P0", {0, 0, 10}), Make("P1", {0, 0, 10})};
    w->num = num;
    w->Speed = 1.5f;
    w->minDist = 0.3f;
    w->anger = anim->GetState("anger")->clip();
    anim->Play("walk");
    return w;
  }
};

TEST_F(WalkerTest, AngerSceneOnlyOnTheWayToPointOneAsItPassesFourMetresOut) {
  struct Case {
    int num;
    bool anger;
  };
  for (Case c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.num);
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})"));
    WaypointSystem* w = Walker(c.num);
    double angerAt = -1, walkAgain = -1;
    float angerDist = 0;
    int scenes = 0;
    bool was = false;
    // The walk to minDist is 9.7 m, about 6.5 s at 1.5 m/s. The 3.7 s scene stretches that to
    // about 10.2 s, so 15 s is enough for both cases.
    for (int i = 0; i < 15 * 60; ++i) {
      h.Frame();
      // Counts the moments the flag goes up: a flag that stays up is one scene, and a second rise
      // would be counted as another.
      if (w->sizeUpCalled() && !was) {
        ++scenes;
        angerAt = Time::time();
        angerDist = w->dist;
      }
      // `go` has to be false already in the frame the scene starts. Otherwise walkAgain would
      // equal angerAt and the measured pause would be zero.
      if (angerAt >= 0 && walkAgain < 0 && w->go) walkAgain = Time::time();
      was = w->sizeUpCalled();
    }
    EXPECT_EQ(scenes, c.anger ? 1 : 0);
    EXPECT_LT(w->dist, 0.31f) << "arrived in the end";
    if (c.anger) {
      // One frame of walking is 1.5 / 60 = 0.025 m, so the band from 4 to 4.1 m is about four
      // frames wide.
      EXPECT_GT(angerDist, 4.f);
      EXPECT_LT(angerDist, 4.1f);
      // Stood still for the clip plus 2.2 s.
      EXPECT_NEAR(walkAgain - angerAt, 1.5 + 2.2, 2.0 / 60);
      EXPECT_TRUE(w->gameObject()->GetComponent<Animation>()->IsPlaying("walk"));
    }
  }
}

TEST_F(WalkerTest, ArrivalStandsTalksOrVanishes) {
  struct Case {
    bool halt, isDisable;
    const char* playing;
    bool active;
  };
  // With neither flag the walk clip plays on at the spot, `halt` switches to Talking and
  // `isDisable` turns the object off. The null clip name skips the clip and position checks for
  // that last case.
  for (Case c : {Case{false, false, "walk", true}, Case{true, false, "Talking", true},
                 Case{false, true, nullptr, false}}) {
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})"));
    WaypointSystem* w = Walker(0);
    w->halt = c.halt;
    w->isDisable = c.isDisable;
    // Arrival comes after about 6.5 s, so the state is read well after it.
    h.RunFor(9);
    EXPECT_EQ(w->gameObject()->activeSelf(), c.active);
    if (c.playing) {
      EXPECT_TRUE(w->gameObject()->GetComponent<Animation>()->IsPlaying(c.playing)) << c.playing;
      EXPECT_NEAR(w->transform().position().z, 10 - 0.3f, 0.05f) << "stopped at minDist";
    }
  }
}

TEST_F(WalkerTest, VanishesWhenThePlayersCarTouchesIt) {
  WaypointSystem* w = Walker(0);
  w->gameObject()->AddComponent<BoxCollider>()->size = {0.5f, 1.8f, 0.5f};
  // The gap between the boxes is 3 - 0.9 - 0.25 = 1.85 m, which 3 m/s closes in about 0.6 s, so
  // the 1 s run does contain a touch by the wrong tag. The walker is then near z = 1.1, within the
  // car's reach of 0.9 to 5.1.
  GameObject* other = Body("Traffic", "passingcar", {3, 0, 3});
  GameObject* car = Body("Car", "Player", {-30, 0, 0});
  h.RunFor(0.1);
  other->GetComponent<Rigidbody>()->SetVelocity({-3, 0, 0});
  h.RunFor(1);
  EXPECT_TRUE(w->gameObject()->activeSelf());
  // Placed relative to wherever the walker has got to. The same 1.85 m gap closes in about 0.4 s
  // at 5 m/s, well inside the 2 s limit.
  car->transform().SetPosition(w->transform().position() + glm::vec3(-3, 0, 0));
  car->GetComponent<Rigidbody>()->SetVelocity({5, 0, 0});
  EXPECT_TRUE(h.RunUntil([&] { return !w->gameObject()->activeSelf(); }, 2));
}

TEST_F(TrafficTest, LoopingMoverVisitsItsPointsInOrderOrAtRandom) {
  GameObject* go = Make("Mover");
  auto* m = go->AddComponent<MyWaypointSystem>();
  m->Waypoints = {Make("A", {0, 0, 5}), Make("B", {5, 0, 5}), Make("C", {5, 0, 0})};
  m->speed = 10;
  std::vector<int> visits;
  // Notes the new target whenever `num` changes, so the list begins with 1, the target taken once
  // point 0 is reached.
  auto record = [&](double seconds) {
    visits.clear();
    int last = m->num;
    for (int i = 0; i < seconds * 60; ++i) {
      h.Frame();
      if (m->num != last) visits.push_back(m->num);
      last = m->num;
    }
  };
  // The first three legs are 5 m, 0.5 s each, and the way from C back to A is about 7.1 m. A lap
  // therefore takes about 1.7 s, and 6 s gives around ten changes.
  record(6);
  ASSERT_GE(visits.size(), 7u);
  for (size_t i = 0; i < visits.size(); ++i) EXPECT_EQ(visits[i], static_cast<int>((i + 1) % 3));

  m->rand = true;
  h.RunFor(0.5);
  // Random picks may repeat the point just reached (which is then picked again at once).
  int changes = 0, picks[3] = {0, 0, 0};
  int last = m->num;
  for (int i = 0; i < 60 * 60; ++i) {
    h.Frame();
    // A repeated pick leaves `num` as it was and is missed here, while `picks` counts the frames
    // spent on each target, not the number of picks.
    if (m->num != last) ++changes;
    ++picks[m->num];
    last = m->num;
  }
  EXPECT_GT(changes, 20);
  for (int p : picks) EXPECT_GT(p, 0);

  m->go = false;
  glm::vec3 at = go->transform().position();
  h.RunFor(1);
  EXPECT_EQ(go->transform().position(), at);
}

// A car following a straight 200 m road at 8 m/s with a trigger ahead of it, and a player's car
// that waits 20 m to the side until a test moves it.
class TrafficCarTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    auto* road = Make("Road")->AddComponent<SmoothPath>();
    road->SetPoints({PathPoint::At({0, 0, 0}), PathPoint::At({0, 0, 200})});
    GameObject* go = Body("TrafficCar", "passingcar", {0, 0, 0});
    // Kinematic, because PathFollower sets the placement every frame and physics must not push the
    // car off it.
    go->GetComponent<Rigidbody>()->SetKinematic(true);
    // Reaches from 2 to 6 m ahead of the car's centre and, as its child, travels with it.
    GameObject* sensor = Zone("Sensor", {0, 0, 4}, {2, 1.5f, 4}, go);
    sensor->transform().SetLocalPosition({0, 0, 4});
    auto* follower = go->AddComponent<PathFollower>();
    follower->path = road;
    follower->speed = 8;
    auto* horn = go->AddComponent<AudioSource>();
    horn->clip = {"horn", 0.8f};
    // Starts disabled, so a true Horn() means the horn was switched on later.
    horn->SetEnabled(false);
    animator = go->AddComponent<Animator>();
    AnimatorState tyres;
    tyres.name = TrafficCar::kTyreState;
    tyres.clip = TimedClip("tyres", 1);
    animator->states.push_back(tyres);
    car = go->AddComponent<TrafficCar>();
    car->pathFollower = follower;
    car->animator = animator;
    car->animSpeed = 2.5f;
    player = Body("Car", "Player", {20, 0, 0});
    // Lets the components start: the first test reads the tyre speed right after SetUp and expects
    // animSpeed to be applied.
    h.Frame();
  }
  float TyreSpeed() { return animator->GetState(TrafficCar::kTyreState)->speed; }
  bool Horn() { return car->gameObject()->GetComponent<AudioSource>()->enabled(); }
  // The player's box then spans 2.9 to 7.1 m ahead of the car, which overlaps the sensor but stays
  // clear of the car's own front at 2.1 m.
  void StepInFront() {
    player->transform().SetPosition(car->transform().position() + glm::vec3(0, 0, 5));
  }
  void StepAway() { player->transform().SetPosition({20, 0, 0}); }

  Animator* animator = nullptr;
  TrafficCar* car = nullptr;
  GameObject* player = nullptr;
};

TEST_F(TrafficCarTest, HeldWhileThePlayerIsInFrontAndResumingTwoSecondsAfter) {
  EXPECT_FLOAT_EQ(TyreSpeed(), 2.5f);
  h.RunFor(1);
  StepInFront();
  h.RunFor(0.1);
  ASSERT_TRUE(car->stopped());
  const float z = car->transform().position().z;
  EXPECT_FLOAT_EQ(TyreSpeed(), 0.f);
  EXPECT_TRUE(Horn());
  EXPECT_TRUE(car->gameObject()->GetComponent<Rigidbody>()->isKinematic());
  // Far longer than the two-second delay, so time alone must not release the car.
  h.RunFor(10);
  EXPECT_FLOAT_EQ(car->transform().position().z, z) << "stays stopped while the player stays";
  StepAway();
  h.RunFor(0.1);
  EXPECT_FALSE(Horn());
  double resumed = TimeUntil([&] { return !car->stopped(); }, 3);
  // The 0.1 s run after StepAway is already part of the wait, so it is added back.
  EXPECT_NEAR(resumed + 0.1, 2.0, 2.0 / 60);
  EXPECT_FLOAT_EQ(TyreSpeed(), 2.5f);
  h.RunFor(1);
  // One second at 8 m/s: the follower carries on from where it stopped, without catching up for
  // the time it was held.
  EXPECT_NEAR(car->transform().position().z, z + 8, 0.3f);
}

TEST_F(TrafficCarTest, PlayerBackInFrontWithinTheTwoSecondsKeepsItStopped) {
  h.RunFor(1);
  StepInFront();
  h.RunFor(0.5);
  const float z = car->transform().position().z;
  StepAway();
  // Half of the two seconds is used up here, so a release left over from this departure would fall
  // due about 1 s into the 3 s loop below.
  h.RunFor(1);
  StepInFront();
  // The first departure's two seconds run out while the player is back in front.
  for (int i = 0; i < 3 * 60; ++i) {
    h.Frame();
    ASSERT_FLOAT_EQ(car->transform().position().z, z) << "frame " << i;
  }
  StepAway();
  // The wait has to count anew from this second departure.
  EXPECT_GE(TimeUntil([&] { return !car->stopped(); }, 3), 1.9);
}

TEST_F(TrafficTest, ChainEnablerShowsTheNextPointOfTheRoute) {
  GameObject* route = Make("Route");
  std::vector<GameObject*> points;
  for (int i = 0; i < 3; ++i) {
    // Only the first point starts active. Each trigger hangs under its point, so it cannot fire
    // until that point has been shown.
    GameObject* p = Make("Point" + std::to_string(i), {0, 0, 20.f * i}, route, i == 0);
    Zone("Trigger", {0, 0, 20.f * i}, {4, 3, 4}, p)->AddComponent<NextWaypointEnabler>();
    points.push_back(p);
  }
  GameObject* car = Body("Car", "Player", {30, 0, 0});
  GameObject* other = Body("Walker", "Untagged", {0, 0, 0}, {0.5f, 1.8f, 0.5f});
  h.RunFor(0.2);
  EXPECT_FALSE(points[1]->activeSelf()) << "only the player's car counts";
  other->SetActive(false);
  for (int i = 0; i < 3; ++i) {
    // The points are 20 m apart and the half lengths of zone and car add up to 4.1 m, so the car
    // touches one trigger at a time.
    car->transform().SetPosition({0, 0, 20.f * i});
    h.RunFor(0.1);
    if (i + 1 < 3) {
      EXPECT_TRUE(points[i + 1]->activeSelf()) << i;
    }
  }
  auto* last = points[2]->children()[0]->GetComponent<NextWaypointEnabler>();
  // Neither value is set by the test: the enabler has to find its point's place among the siblings
  // and the route two levels above itself.
  EXPECT_EQ(last->index, 2);
  EXPECT_EQ(last->MainParent.get(), route);
}

class LessonRouteTest : public TrafficTest {
 protected:
  void SetUp() override {
    TrafficTest::SetUp();
    ResetHandOverState();
    GameObject* cp = Make("CheckpointSound");
    cp->SetTag("CpPlayer");
    auto* source = cp->AddComponent<AudioSource>();
    source->clip = {"checkpoint", 0.5f};
    source->playOnAwake = false;
    // The lesson bar, without the rest of a mode scene.
    GameObject* gmo = Make("GameManager");
    gm = gmo->AddComponent<GameManager>();
    gm->SetEnabled(false);
    GameManager::instance = gm;
    LevelBehaviourObjects level;
    level.fillerAmount = 0.25f;
    level.fillableBar = Make("Fill", {}, gmo)->AddComponent<Image>();
    // Starts empty, so the reading is 0.25 times the number of filling checkpoints passed.
    level.fillableBar->SetFillAmount(0);
    gm->levelBehaviours.push_back(level);

    route = Make("Route");
    for (int i = 0; i < 4; ++i) {
      GameObject* c = Zone("Checkpoint" + std::to_string(i), {0, 0, 30.f * (i + 1)},
                           {6, 3, 2}, route);
      c->SetActive(i == 0);
      // Checkpoint 1 does not fill the bar, which is why 0.25 appears twice in the expected
      // values.
      c->AddComponent<TarmoraWaypointsHandler>()->fillHealthBar = i != 1;
    }
    // Made last, so it is child 4 of five: the third from the end is then child 2, and the last
    // checkpoint's next sibling is the goal.
    Make("Destination", {0, 0, 150}, route, false);
    car = Body("Car", "Player", {0, 0, 0});
    h.Frame();
  }
  GameObject* Child(int i) { return route->children()[i]; }
  float Bar() { return gm->levelBehaviours[0].fillableBar->fillAmount(); }

  GameManager* gm = nullptr;
  GameObject* route = nullptr;
  GameObject* car = nullptr;
};

TEST_F(LessonRouteTest, EachCheckpointShowsTheNextFillsTheBarAndTheThirdFromTheEndShowsTheGoal) {
  const float bar[] = {0.25f, 0.25f, 0.5f, 0.75f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    // Every start of a checkpoint took the sound, not only the first one.
    Child(i)->SetActive(true);
    h.Frame();
    car->transform().SetPosition({0, 0, 30.f * (i + 1)});
    h.RunFor(0.1);
    EXPECT_FALSE(Child(i)->activeSelf()) << "a checkpoint fires once";
    EXPECT_TRUE(Child(i + 1)->activeSelf());
    EXPECT_EQ(Child(4)->activeSelf(), i >= 2) << "the goal shows from the third checkpoint on";
    EXPECT_FLOAT_EQ(Bar(), bar[i]);
  }
}

TEST_F(LessonRouteTest, OnlyThePlayersCarCountsAndTheSoundPlaysOncePerCheckpoint) {
  GameObject* traffic = Body("Traffic", "passingcar", {0, 0, 0});
  h.Frame();
  traffic->transform().SetPosition({0, 0, 30});
  h.RunFor(0.2);
  EXPECT_TRUE(Child(0)->activeSelf());
  EXPECT_FLOAT_EQ(Bar(), 0.f);
  // Drops what was played earlier, so the count below covers this entry alone.
  AudioMixer::current().ClearPlayed();
  car->transform().SetPosition({0, 0, 30});
  h.RunFor(0.5);
  ASSERT_EQ(AudioMixer::current().played().size(), 1u);
  EXPECT_EQ(AudioMixer::current().played()[0].clip, "checkpoint");
  EXPECT_FALSE(Child(0)->activeSelf());
  EXPECT_FLOAT_EQ(Bar(), 0.25f);
  GameManager::instance.reset();
  car->transform().SetPosition({0, 0, 60});
  h.RunFor(0.1);
  EXPECT_FALSE(Child(1)->activeSelf()) << "no lesson bar: the checkpoint still works";
}

}  // namespace
}  // namespace bl::test
