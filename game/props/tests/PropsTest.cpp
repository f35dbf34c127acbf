/*
 * Drives the props through a running world and checks what they do to the car, the animators and
 * the pictures. The tests build their objects with the fixture's helpers or load them from JSON,
 * step frames, and look at the state just before and just after the moment something is due. Times
 * are counted from the trigger entry or from the first held frame, so the frames spent on setting
 * up don't matter. The last two tests load scene text and prefabs instead of setting the fields in
 * code.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "game/props/AngleCatcher.h"
#include "game/props/BarrierTimer.h"
#include "game/props/CarChildMaker.h"
#include "game/props/SetReverseLightsPosition.h"
#include "game/props/StartElevator.h"
#include "game/props/gateOpen.h"
#include "game/props/rotate.h"
#include "game/props/tests/PropsFixture.h"

namespace bl::test {
namespace {

// Notes when the player's car last entered the zone it sits on.
class EntryClock final : public Behaviour {
 public:
  // Game time of the last entry; -1 until there has been one, which is what the lift test waits
  // on.
  double at = -1;
  void OnTriggerEnter(Collider& other) override {
    if (other.gameObject()->CompareTag("Player")) at = Time::time();
  }
};

AnimatorState State(std::string name, AnimationClip clip) {
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  return s;
}

// Height is left out of the freeze, so a held car can still be carried up.
constexpr auto kHorizontal =
    RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;

// Pins down what overlapping holds do: releases aren't merged or put off, so the earliest one
// frees the car although a later entry has held it again.
TEST_F(PropsTest, GateEnteredTwiceWithinItsHoldFreesTheCarAtTheFirstRelease) {
  Ground();
  GameObject* gate = GameObject::Create("Gate");
  auto* anim = gate->AddComponent<Animator>();
  anim->states = {State("closed", MoveClip("gate_closed", 1, {}, {})),
                  State("gate anim", MoveClip("gate_open", 1.2f, {}, {0, 1, 0}))};
  GameObject* wall = GameObject::Create("Wall");
  GameObject* zone = Zone("Gate Zone", {0, 1, 0});
  auto* g = zone->AddComponent<gateOpen>();
  g->Gate = gate;
  g->wall = wall;
  // The zone reaches from z = -2 to 2 and the car is 4.2 long, so at z = -12 it is well outside
  // and the first frame holds nothing.
  GameObject* car = Car({0, 0, -12});
  h.Frame();
  EXPECT_FALSE(wall->activeSelf());

  car->transform().SetPosition({0, 0, 0});
  double t0 = RunUntilHeld();
  EXPECT_EQ(anim->currentState(), "gate anim");
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePosition);

  // Out and back in again 0.8 s after the first entry: a second release is scheduled.
  RunTo(t0, 0.4);
  car->transform().SetPosition({0, 0, -12});
  RunTo(t0, 0.6);
  car->transform().SetPosition({0, 0, 0});
  RunTo(t0, 0.8);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePosition);

  // The hold lasts 1.5 s; looking 0.05 s to either side leaves about three frames of slack at 1/60
  // s.
  RunTo(t0, 1.45);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePosition);
  RunTo(t0, 1.55);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);  // free from the first release
  // The second entry came at about 0.6 s, so its own release falls due near 2.1 s. Running past
  // that shows it leaves a free car free.
  RunTo(t0, 2.4);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
  EXPECT_EQ(anim->currentState(), "gate anim");
}

// The timetable from the entry is 1 s of delay, 6 s of clip and 0.5 s of settling, so the hold
// runs from 1 s to 7.5 s.
TEST_F(PropsTest, LiftHoldsTheCarAlongTheGroundFromOneSecondUntilItsClipAndHalfASecondHaveRun) {
  Ground();
  GameObject* platform = GameObject::Create("Lift");
  platform->transform().SetPosition({0, -0.1f, 0});
  // The box is 0.2 high around y = -0.1, which puts the platform's top level with the ground at y
  // = 0.
  platform->AddComponent<BoxCollider>()->size = {4, 0.2f, 6};
  auto* lift = platform->AddComponent<Animator>();
  lift->states = {State("up", MoveClip("lift_up", 6, {0, -0.1f, 0}, {0, 2.9f, 0}))};
  lift->SetEnabled(false);
  // Placed in the platform's frame: 1.1 above its centre at -0.1 is y = 1, so the zone spans 0 to
  // 2 and rises with the lift.
  GameObject* zone = Zone("Lift Zone", {0, 1.1f, 0}, {3, 2, 5}, platform);
  auto* clock = zone->AddComponent<EntryClock>();
  // The trigger gets the same clip the Animator plays, because it works out the release from this
  // clip's length, not from the Animator.
  zone->AddComponent<StartElevator>()->clip = lift->states[0].clip;
  GameObject* car = Car({0, 0.3f, 0});  // dropped onto the platform: it settles as it is held

  ASSERT_TRUE(h.RunUntil([&] { return clock->at >= 0; }, 1));
  // Counted from the entry rather than from the first held frame, since the delay before the hold
  // is part of what is tested.
  const double t0 = clock->at;
  RunTo(t0, 0.95);
  EXPECT_FALSE(lift->enabled());
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
  RunTo(t0, 1.05);
  EXPECT_TRUE(lift->enabled());
  EXPECT_EQ(body->constraints(), kHorizontal);
  // Taken once the hold is on, so that the later comparison covers only the ride and not the drop
  // onto the platform.
  const glm::vec3 held = car->transform().position();

  RunTo(t0, 7.45);
  EXPECT_EQ(body->constraints(), kHorizontal);
  glm::vec3 top = car->transform().position();
  EXPECT_NEAR(top.x, held.x, 1e-3);
  EXPECT_NEAR(top.z, held.z, 1e-3);
  // The clip ends with the platform's centre at 2.9, and half its height of 0.2 puts the top at
  // 3.0, where the car's base should stand.
  EXPECT_NEAR(top.y, 3.0f, 0.1f);  // carried up with the platform
  RunTo(t0, 7.55);
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
  EXPECT_TRUE(lift->enabled());  // and the lift stays where it went
}

TEST_F(PropsTest, PlatformsStartOnlyForThePlayerAndStayOnWhenTheCarLeaves) {
  Ground();
  GameObject* platform = GameObject::Create("Platform");
  auto* anim = platform->AddComponent<Animator>();
  anim->states = {State("move", MoveClip("platform_move", 2, {}, {0, 0, 3}))};
  anim->SetEnabled(false);
  GameObject* zone = Zone("Platform Zone", {0, 1, 0}, {4, 2, 4}, platform);
  zone->AddComponent<CarChildMaker>();
  GameObject* lift = GameObject::Create("Lift");
  auto* liftAnim = lift->AddComponent<Animator>();
  liftAnim->states = {State("up", MoveClip("lift_up", 2, {}, {0, 3, 0}))};
  liftAnim->SetEnabled(false);
  Zone("Lift Zone", {20, 1, 0}, {4, 2, 4}, lift)->AddComponent<StartElevator>();

  // Something else (a traffic car) rolling through starts nothing.
  GameObject* other = Car({0, 0, 0}, "Traffic");
  other->transform().SetPosition({20, 0, 0});
  // Longer than the lift's 1 s delay, so a start wrongly set off by this car would have shown by
  // now.
  h.RunFor(2);
  EXPECT_FALSE(anim->enabled());
  EXPECT_FALSE(liftAnim->enabled());
  // Car() points `body` at the car made last, here the traffic car.
  EXPECT_EQ(body->constraints(), RigidbodyConstraints::None);
  other->transform().SetPosition({50, 0, 50});

  GameObject* car = Car({0, 0, -12});
  h.RunFor(0.1);
  car->transform().SetPosition({0, 0, 0});
  // The platform has to start within 0.5 s, sooner than the lift's delay of 1 s would allow.
  ASSERT_TRUE(h.RunUntil([&] { return anim->enabled(); }, 0.5));
  // Leaving the zone must not switch the Animator off again.
  car->transform().SetPosition({0, 0, -12});
  h.RunFor(0.5);
  EXPECT_TRUE(anim->enabled());
}

TEST_F(PropsTest, BarrierShowsItsCountdownFromTheTopEachTimeAndHidesItOnReset) {
  auto countdown = std::make_shared<ClipData>();
  countdown->name = "barrier_countdown";
  countdown->length = 3;
  ClipTrack fill;
  fill.component = "Image";
  fill.property = "fillAmount";
  // The fill falls in a straight line from 1 at 0 s to 0 at 3 s, which is what the expected values
  // below are worked out from.
  fill.keys = {{0, glm::vec4(1)}, {3, glm::vec4(0)}};
  countdown->tracks.push_back(fill);
  AnimationClip clip(countdown);

  GameObject* ui = GameObject::Create("Timer");
  auto* picture = ui->AddComponent<Image>();
  auto* player = ui->AddComponent<Animation>();
  // Only ShowTimer may start the countdown; playing by itself it would be partly run down before
  // the first check.
  player->playAutomatically = false;
  player->AddClip(clip);
  auto* bg = GameObject::Create("Timer Bg")->AddComponent<Image>();
  picture->SetEnabled(false);
  bg->SetEnabled(false);
  auto* barrier = GameObject::Create("Barrier")->AddComponent<BarrierTimer>();
  barrier->animationName = clip;
  barrier->timerUI = picture;
  barrier->timerBg = bg;
  h.Frame();

  // As the barrier's own clip calls them.
  ASSERT_TRUE(h.Invoke("Barrier", "ShowTimer"));
  EXPECT_TRUE(picture->enabled());
  EXPECT_TRUE(bg->enabled());
  EXPECT_TRUE(player->IsPlaying("barrier_countdown"));
  h.RunFor(1.5);
  // Halfway through the 3 s clip the fill is 1 - 1.5 / 3 = 0.5; the tolerance covers a few frames.
  EXPECT_NEAR(picture->fillAmount(), 0.5f, 0.03f);

  ASSERT_TRUE(h.Invoke("Barrier", "ResetTimer"));
  EXPECT_FALSE(picture->enabled());
  EXPECT_FALSE(bg->enabled());

  ASSERT_TRUE(h.Invoke("Barrier", "ShowTimer"));
  h.Frame();
  // One frame into a fresh run the fill is about 1 - (1/60) / 3 = 0.994. Had the clip gone on from
  // where it was, it would be near 0.5.
  EXPECT_GT(picture->fillAmount(), 0.95f);  // counting from the top again
}

// Only the driving flag selects the driving depth; another set, or none at all, falls back to the
// parking one.
TEST_F(PropsTest, ReverseLightsSitAtTheDepthOfTheLevelSetBeingPlayed) {
  struct Case {
    const char* set;
    bool* flag;  // null: no set chosen yet (the very first level of a run)
    float z;
  } cases[] = {
      {"driving", &LevelSelectionNewStatics::drivingModeStatus, -2.2f},
      {"basic 1", &LevelSelectionNewStatics::basicMode1Status, -2.3f},
      {"one touch", &LevelSelectionNewStatics::oneTouchModeStatus, -2.3f},
      {"none yet", nullptr, -2.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    // The flags are static and outlive a case, so without the reset the driving flag would still
    // be set in the cases after it.
    ResetHandOverState();
    if (c.flag) *c.flag = true;
    GameObject* model = GameObject::Create("Car Model");
    GameObject* left = GameObject::Create("Reverse Light", model);
    // The starting depth of -2.0 is neither of the two settings, so a light that was never moved
    // fails the check.
    left->transform().SetLocalPosition({-0.4f, 0.6f, -2.0f});
    GameObject* right = GameObject::Create("Reverse Light", model);
    right->transform().SetLocalPosition({0.4f, 0.6f, -2.0f});
    auto* lights = model->AddComponent<SetReverseLightsPosition>();
    lights->reverseLights = {left, right};
    lights->zPosParkingMode = -2.3f;
    lights->zPosDrivingMode = -2.2f;
    h.Frame();
    // The whole vector is compared: x and y must come through unchanged.
    EXPECT_EQ(left->transform().localPosition(), glm::vec3(-0.4f, 0.6f, c.z));
    EXPECT_EQ(right->transform().localPosition(), glm::vec3(0.4f, 0.6f, c.z));
    h.world().Destroy(model);
    h.Frame();
  }
}

TEST_F(PropsTest, SpinnerTurnsAboutItsOwnAxesAtItsRate) {
  GameObject* prop = GameObject::Create("Fan");
  // Tilted so that its own up axis differs from the world's. A spin about the world's y would pass
  // on an upright prop but fails here.
  const glm::quat tilted = Transform::Euler({90, 0, 0});  // lying on its back
  prop->transform().SetRotation(tilted);
  prop->AddComponent<rotate>()->axis = {0, 90, 0};
  h.Frame();  // the spinner starts turning from its first frame
  const glm::quat start = prop->transform().rotation();
  const glm::vec3 up = prop->transform().up();
  const glm::vec3 right = prop->transform().right();

  h.RunFrames(60);  // 1 s: a quarter turn about its own up axis
  EXPECT_LT(glm::distance(prop->transform().up(), up), 1e-3f);
  EXPECT_LT(glm::distance(prop->transform().forward(), right), 1e-3f)
      << "forward turns to where its right was";
  // Three more seconds add 270 degrees to the first 90.
  h.RunFrames(180);  // 4 s in all: a full turn
  // A quaternion and its negative are the same rotation, and a full turn may end on either, hence
  // the absolute value.
  EXPECT_GT(std::abs(glm::dot(prop->transform().rotation(), start)), 0.99999f);
}

TEST_F(PropsTest, SceneNamesEveryPropWithItsFieldsAndTheAngleCatcherLogsHits) {
  AnimationClip::ClearCache();
  const std::string scene = R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "Gate", "id": "gate", "components": [{"type": "Animator", "states": [{"name": "gate anim"}]}]},
    {"name": "Wall", "id": "wall"},
    {"name": "Zone", "components": [{"type": "BoxCollider", "isTrigger": true}, {"type": "Animator", "enabled": false},
      {"type": "gateOpen", "Gate": "gate", "wall": "wall"},
      {"type": "StartElevator", "clip": null}, {"type": "CarChildMaker"}]},
    {"name": "Timer", "id": "timer", "components": [{"type": "Image"}]},
    {"name": "Props", "components": [
      {"type": "BarrierTimer", "animationName": null, "timerUI": "timer", "timerBg": "timer"},
      {"type": "SetReverseLightsPosition", "reverseLights": ["wall"], "zPosParkingMode": -2.1, "zPosDrivingMode": -2.0},
      {"type": "rotate", "axis": [0, 45, 0]}, {"type": "newanglechecker"},
      {"type": "LightEmission", "Emitt": [{"color": [1, 1, 0.8], "emission": [1, 1, 0.6]}]}]},
    {"name": "Post", "position": [0, 0.5, 0], "components": [{"type": "BoxCollider"}, {"type": "AngleCatcher"}]},
    {"name": "Crate", "position": [0, 3, 0], "components": [{"type": "BoxCollider"}, {"type": "Rigidbody", "mass": 10}]}
  ]})";
  // Set up before the load, so that the catcher's line is recorded whenever it comes.
  LogRecorder log;
  ASSERT_TRUE(h.LoadSceneJson(scene)) << h.scenes().lastError();
  GameObject* post = h.Find("Post");
  // Turned before the next frame runs, so the catcher should report this heading as its start
  // angle.
  post->transform().SetEulerAngles({0, 30, 0});
  // Time for the crate to fall from y = 3 onto the post, the hit the catcher logs.
  h.RunFor(1.5);
  EXPECT_NEAR(post->GetComponent<AngleCatcher>()->startAngle, 30.f, 1e-3f);
  EXPECT_TRUE(log.Contains("collisioneddddddddddddd"));
}

// Every prop and guidance prefab, placed as a level places them, loads and runs.
TEST_F(PropsTest, PropAndGuidancePrefabsLoadAndRun) {
  h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  const char* prefabs[] = {"props/Gate", "props/Lift", "props/CarParkFloor",
                           "props/BollardPlatform", "props/Barrier", "props/Windmill",
                           "props/SpinningSign", "guidance/DirArrow", "guidance/DestinationArrow",
                           "guidance/PathLine", "guidance/BlinkingArrow", "guidance/PopInCone",
                           // twice: its ids stay inside it, as two levels of a scene need
                           "guidance/GoalGuides", "guidance/GoalGuides", "guidance/CloseCameraZone",
                           "guidance/CameraReturnZone", "guidance/LightZone"};
  std::string objects;
  int i = 0;
  for (const char* p : prefabs) {
    if (!objects.empty()) objects += ",";
    // Prefabs stand 30 m apart along x, which keeps the trigger zones and bodies of one away from
    // the next.
    objects += std::string(R"({"prefab": ")") + p + R"(", "position": [)" +
               std::to_string(30 * i++) + ", 0, 0]}";
  }
  LogRecorder log;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [)" + objects + "]}")) << h.scenes().lastError();
  h.RunFor(3);
  // Loading isn't enough to pass: each line recorded during the load or the 3 s run counts as a
  // failure and is shown.
  for (const auto& line : log.lines()) ADD_FAILURE() << line;
  // The barrier's own clip shows its countdown as it opens.
  auto* timer = h.Find("Barrier/Countdown/Timer")->GetComponent<Image>();
  EXPECT_TRUE(timer->enabled());
  EXPECT_LT(timer->fillAmount(), 0.6f);
  EXPECT_GT(timer->fillAmount(), 0.4f);
}

}  // namespace
}  // namespace bl::test
