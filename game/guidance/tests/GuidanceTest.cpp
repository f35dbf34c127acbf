/*
 * Runs the guidance components in a small simulated world and checks what the player would see:
 * arrows turning and bobbing, materials blinking, the path line, props popping in, and zones that
 * change the camera or a light. Each test builds its objects, advances time through the fixture's
 * `h`, and compares transforms, materials or camera settings with values worked out from the
 * speeds and delays. Sample times are set to either side of an expected change, so altering a
 * delay or speed in a component usually means moving them. Zone tests teleport a car in and out
 * and run 0.2 s after each move, so that the physics can notice the change.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/gameplay/DestinationTrigger.h"
#include "game/gameplay/GuiManager.h"
#include "game/guidance/DestinationArrow.h"
#include "game/guidance/DirArrow.h"
#include "game/guidance/DirArrowAnimation.h"
#include "game/guidance/camPoser.h"
#include "game/guidance/camPoserIn.h"
#include "game/guidance/lr_LineController.h"
#include "game/guidance/zigzagPropsCreationAnimation.h"
#include "game/props/tests/PropsFixture.h"
#include "game/testing/TestClips.h"
#include "packages/vehicle/CarController.h"
#include "packages/vehicle/ChaseCamera.h"

namespace bl::test {
namespace {

// Adds a direction arrow builder and a compass reading to the props fixture. Arrow sets a speed of
// 5 and the given target, which tests override where they need other values. Heading gives degrees
// on the ground plane with 0 along +z and 90 along +x, so a target at {30, 0, 0} seen from the
// origin lies at 90.
class GuidanceTest : public PropsTest {
 protected:
  DirArrow* Arrow(const std::string& name, glm::vec3 pos, GameObject* target) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(pos);
    auto* a = go->AddComponent<DirArrow>();
    a->_target = target;
    a->speed = 5;
    return a;
  }
  static float Heading(const GameObject* go) {
    glm::vec3 f = go->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
};

// The first arrow gets a frame of its own before the second exists, so it is the one that holds
// `instance`. The second is kept as a Ref because its object is destroyed during the next frame:
// the Ref then tests false, where a raw pointer would dangle.
TEST_F(GuidanceTest, SecondDirectionArrowRemovesItselfAndTheFirstKeepsPointing) {
  GameObject* east = GameObject::Create("East");
  east->transform().SetPosition({30, 0, 0});
  DirArrow* first = Arrow("Arrow", {0, 0, 0}, east);
  h.Frame();
  Ref<GameObject> second = Arrow("Arrow 2", {0, 0, 0}, east)->gameObject();
  h.Frame();
  EXPECT_EQ(DirArrow::instance.get(), first);
  EXPECT_FALSE(second);  // gone at the end of its first frame
  h.RunFor(2);
  // At speed 5 a 0.02 s step closes a tenth of the remaining angle. Some 100 steps in 2 s leave 90
  // * 0.9^100, far less than the half degree allowed.
  EXPECT_NEAR(Heading(first->gameObject()), 90.f, 0.5f);

  // Pointed elsewhere, as a lesson checkpoint does near the end of its route.
  GameObject* north = GameObject::Create("North");
  north->transform().SetPosition({0, 0, 30});
  DirArrow::instance->_target = north;
  h.RunFor(2);
  EXPECT_NEAR(Heading(first->gameObject()), 0.f, 0.5f);
}

// Each step closes a fixed share of the angle that is left, so the arrow slows as it nears its
// target and the remainder shrinks geometrically. The test checks it part of the way round, where
// a wrong share would show, and not after it has settled.
TEST_F(GuidanceTest, DirectionArrowTurnsByItsShareEachStepAndHoldsStillWithoutATarget) {
  GameObject* east = GameObject::Create("East");
  east->transform().SetPosition({30, 0, 0});
  DirArrow* a = Arrow("Arrow", {0, 0, 0}, east);
  a->speed = 2;  // 4 % of the way per 0.02 s step
  h.engine().time().timeScale = 1;
  h.Frame();
  // Count the steps so far and compare with the slerp the arrow should have made.
  h.RunFor(0.5);
  // Steps are counted from fixedTime because the single frame before RunFor may have stepped too.
  // With 25 steps, 0.96^25 is about 0.36, so the heading should be about 90 * 0.64 = 57.6 degrees.
  const int steps = static_cast<int>(std::lround(h.engine().time().fixedTime / 0.02));
  const float expected = 90.f * (1.f - std::pow(1.f - 0.04f, static_cast<float>(steps)));
  EXPECT_NEAR(Heading(a->gameObject()), expected, 0.5f);

  a->_target = nullptr;
  const glm::quat held = a->transform().rotation();
  h.RunFor(1);
  // Exact equality is meant: without a target the rotation must not be touched, not even by a tiny
  // turn.
  EXPECT_EQ(a->transform().rotation(), held);
}

// The arrow has no target here, which shows that following the car does not depend on having
// something to point at.
TEST_F(GuidanceTest, DirectionArrowCanHoverOverThePlayersCar) {
  GameObject* car = Car({5, 0, 5});
  DirArrow* a = Arrow("Arrow", {0, 0, 0}, nullptr);
  a->followPlayer = true;
  a->followOffset = {0, 3, 0};
  h.Frame();
  EXPECT_LT(
      glm::distance(a->transform().position(), car->transform().position() + glm::vec3(0, 3, 0)),
      1e-3f);
}

// The camera stands behind and above the car, looking down at it along +z, so the goal's position
// alone decides whether it is in view. The steps build on one another: far goal, near goal, goal
// behind the camera, then no camera at all.
TEST_F(GuidanceTest, DirectionArrowKeepsBelowTheSightOfTheRoadAndHidesOnceTheGoalIsInView) {
  Screen::SetSize(1280, 720);
  Car({0, 0, 0});
  body->SetKinematic(true);  // standing, with no ground under it
  GameObject* eye = GameObject::Create("Main Camera");
  eye->SetTag("MainCamera");
  eye->AddComponent<Camera>();
  eye->transform().SetPosition({0, 3, -7});
  eye->transform().LookAt({0, 1, 0});
  GameObject* goal = GameObject::Create("Goal");
  goal->transform().SetPosition({0, 0, 60});  // far beyond sight
  DirArrow* a = Arrow("Arrow", {0, 0, 0}, goal);
  a->followPlayer = true;
  a->followOffset = {0, 2.8f, 0};
  h.RunFor(0.5);
  EXPECT_EQ(a->shown(), 1.f);
  // The offset alone would put the arrow at 2.8. The two checks hold it between about 1.7 and 2:
  // lowered for the view, but still 0.3 above a height of 1.4 for the roof.
  const float y = a->transform().position().y;
  EXPECT_LT(y, 2.f) << "lowered out of the line from the camera to the road ahead";
  EXPECT_GE(y, 1.4f + 0.3f - 1e-3f) << "but over the roof";
  // The goal comes into view: the arrow shrinks away, and comes back when it leaves.
  goal->transform().SetPosition({0, 0, 12});
  // The change must still be under way after 0.2 s and complete by 0.7 s, so these two runs
  // bracket how long the shrinking may take.
  h.RunFor(0.2);
  EXPECT_GT(a->shown(), 0.f);
  EXPECT_LT(a->shown(), 1.f) << "eased, not cut";
  h.RunFor(0.5);
  EXPECT_EQ(a->shown(), 0.f);
  EXPECT_LT(a->transform().localScale().x, 0.01f);
  goal->transform().SetPosition({-40, 0, -20});  // behind the camera
  h.RunFor(0.6);
  EXPECT_EQ(a->shown(), 1.f);
  EXPECT_NEAR(a->transform().localScale().x, 1.f, 1e-4f);
  // Without a camera looking on, it hovers at its offset.
  eye->SetActive(false);
  h.Frame();
  EXPECT_NEAR(a->transform().position().y, 2.8f, 1e-3f);
}

// The arrow starts at 0.5 and sinks at 1 per second to the low point at 0, climbs at 3 per second
// to the high point at 3, then sinks again. The speed changes only on reaching a point, and the
// clip's state must take the same speed, sign included. Each RunUntil limit leaves some room: the
// climb takes about 1 s and the way down about 3 s.
TEST_F(GuidanceTest, DestinationArrowBobsUpAtThreeAndBackAtOneWithItsClipForwardsAndBackwards) {
  GameObject* low = GameObject::Create("Low");
  GameObject* high = GameObject::Create("High");
  high->transform().SetPosition({0, 3, 0});
  GameObject* go = GameObject::Create("Destination Arrow");
  go->transform().SetPosition({0, 0.5f, 0});
  auto* clip = go->AddComponent<Animation>();
  clip->clip = TimedClip(DestinationArrow::kClipState, 1, WrapMode::Loop);
  auto* arrow = go->AddComponent<DestinationArrow>();
  arrow->animation = clip;
  arrow->speed = -1;  // first down to the low point
  arrow->Wps = {low, high};
  h.Frame();
  AnimationState* state = clip->GetState(DestinationArrow::kClipState);
  ASSERT_NE(state, nullptr);

  auto y = [&] { return go->transform().position().y; };
  // Divides by the fixed time that really passed, since a run need not cover exactly the seconds
  // asked for. Dividing by `seconds` could be a step out, far beyond the 1e-3 tolerance.
  auto speedOver = [&](double seconds) {
    float from = y();
    double t = h.engine().time().fixedTime;
    h.RunFor(seconds);
    return (y() - from) / static_cast<float>(h.engine().time().fixedTime - t);
  };
  EXPECT_NEAR(speedOver(0.2), -1.f, 1e-3f);
  ASSERT_TRUE(h.RunUntil([&] { return arrow->currentWp == 1; }, 1));
  EXPECT_EQ(arrow->speed, 3);
  EXPECT_EQ(state->speed, 3.f);
  EXPECT_NEAR(speedOver(0.3), 3.f, 1e-3f);
  ASSERT_TRUE(h.RunUntil([&] { return arrow->currentWp == 0; }, 1.5));
  EXPECT_EQ(arrow->speed, -1);
  EXPECT_EQ(state->speed, -1.f);  // the clip plays backwards on the way down
  EXPECT_NEAR(y(), 3.f, 0.1f);
  EXPECT_NEAR(speedOver(0.5), -1.f, 1e-3f);
  ASSERT_TRUE(h.RunUntil([&] { return arrow->currentWp == 1; }, 3.5));
  EXPECT_NEAR(y(), 0.f, 0.1f);
}

// The first point lies 5 to the side, and the arrow only moves vertically, so it never comes
// closer than 5. It keeps its speed of 2 and climbs to about 4 in 2 s, where the distance is about
// sqrt(25 + 16) = 6.4.
TEST_F(GuidanceTest, DestinationArrowThatNeverMeetsItsFirstPointKeepsItsEditorSpeed) {
  GameObject* aside = GameObject::Create("Aside");
  aside->transform().SetPosition({5, 0, 0});
  GameObject* go = GameObject::Create("Destination Arrow");
  auto* arrow = go->AddComponent<DestinationArrow>();
  arrow->speed = 2;
  arrow->Wps = {aside, GameObject::Create("High")};
  h.RunFor(2);
  EXPECT_EQ(arrow->speed, 2);
  EXPECT_EQ(arrow->currentWp, 0);
  EXPECT_NEAR(go->transform().position().y, 2.f * static_cast<float>(h.engine().time().fixedTime),
              1e-3f);
  // The tolerance is wider than for the height because `dist` may have been measured before the
  // last move, which is 0.04 for one 0.02 s step.
  EXPECT_NEAR(arrow->dist, glm::distance(go->transform().position(), glm::vec3(5, 0, 0)), 0.1f);
}

// `mat` starts at 0 and is advanced before the first wait, so the first swap shows mats[1], which
// is `b`. Swaps fall at 0.5, 1.0, 1.5 and 2.0 s; the samples sit 0.1 s before the first one and
// 0.1 s after each.
TEST_F(GuidanceTest, FlasherShowsTheEditorMaterialThenSwapsEveryWait) {
  GameObject* go = GameObject::Create("Arrow");
  auto* mr = go->AddComponent<MeshRenderer>();
  mr->material.color = Color(0.5f, 0.5f, 0.5f);
  auto* flash = go->AddComponent<DirArrowAnimation>();
  Material a, b;
  a.color = Color(1, 0, 0);
  b.color = Color(1, 1, 0);
  flash->mats = {a, b};
  flash->wait = 0.5f;
  struct Step {
    double at;
    Color color;
  } steps[] = {{0.4, Color(0.5f, 0.5f, 0.5f)},
               {0.6, b.color},
               {1.1, a.color},
               {1.6, b.color},
               {2.1, a.color}};
  double t = 0;
  for (const Step& s : steps) {
    h.RunFor(s.at - t);
    t = s.at;
    EXPECT_EQ(mr->material.color, s.color) << "at " << s.at << " s";
  }
  // A slower pace, read before the next wait: the swap at 2.5 s still comes, then 2 s go by.
  flash->wait = 2.f;
  h.RunFor(0.5);
  EXPECT_EQ(mr->material.color, b.color);
  // The wait of 2 s starts at the 2.5 s swap, so the next one is due at 4.5 s. These runs end at
  // about 4.4 s and 4.8 s, on either side of it.
  h.RunFor(1.8);
  EXPECT_EQ(mr->material.color, b.color);
  h.RunFor(0.4);
  EXPECT_EQ(mr->material.color, a.color);
}

// The runs end at 0.9 s and 1.1 s, either side of kSetUpDelay. Before it the three vertices drawn
// in the editor must be untouched; after it the line has two, one for the car and one for the
// goal's first child.
TEST_F(GuidanceTest, PathLineRunsFromTheCarToTheDestinationAfterASecond) {
  Ground();
  GameObject* car = GameObject::Create("Car");
  car->transform().SetPosition({0, 0.5f, -5});
  car->AddComponent<CarController>();
  GameObject* goal = GameObject::Create("Destination");
  goal->transform().SetPosition({0, 0, 40});
  // The point has to be a child of the goal: GetPoints takes child 0 as the end of the line and
  // gives up on a goal without children.
  GameObject* point = GameObject::Create("Point", goal);
  point->transform().SetLocalPosition({0, 0.2f, 0});
  goal->AddComponent<DestinationTrigger>();

  GameObject* go = GameObject::Create("Path Line");
  auto* line = go->AddComponent<LineRenderer>();
  line->positions = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};  // as drawn in the editor
  auto* path = go->AddComponent<lr_LineController>();
  h.RunFor(0.9);
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(0), glm::vec3(1, 1, 1));

  h.RunFor(0.2);
  ASSERT_EQ(path->points.size(), 2u);
  EXPECT_EQ(path->points[0].get(), car);
  EXPECT_EQ(path->points[1].get(), point);
  ASSERT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(0), car->transform().position());
  // The destination pulses, so its point moves a little under the line from frame to frame.
  EXPECT_LT(glm::distance(line->GetPosition(1), point->transform().position()), 0.05f);

  car->transform().SetPosition({3, 0.5f, 10});
  // The car may move during this frame, so the check against the teleport position is loose. The
  // exact one compares with where the car ended up; it holds because `lift` is 0 by default.
  h.Frame();
  EXPECT_LT(glm::distance(line->GetPosition(0), glm::vec3(3, 0.5f, 10)), 0.1f);
  EXPECT_EQ(line->GetPosition(0), car->transform().position());
}

// A car is present, so only the missing destination can stop the set-up. GetPoints returns before
// it assigns `points`, which keeps its two empty references, and Update leaves the line alone
// while points[1] is empty. The 3 s run goes well past the 1 s delay.
TEST_F(GuidanceTest, PathLineWithoutADestinationIsNeverSetUp) {
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<CarController>();
  GameObject* go = GameObject::Create("Path Line");
  auto* line = go->AddComponent<LineRenderer>();
  line->positions = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}};
  auto* path = go->AddComponent<lr_LineController>();
  h.RunFor(3);
  EXPECT_EQ(line->positionCount(), 3);
  EXPECT_EQ(line->GetPosition(2), glm::vec3(3, 3, 3));
  ASSERT_EQ(path->points.size(), 2u);
  EXPECT_FALSE(path->points[0]);
  EXPECT_FALSE(path->points[1]);
}

TEST_F(GuidanceTest, PropPopsInToFullSizeWithAnOvershoot) {
  GameObject* prop = GameObject::Create("Cone");
  prop->transform().SetLocalScale(glm::vec3(0.1f));
  prop->AddComponent<zigzagPropsCreationAnimation>();
  float peak = 0;
  // The overshoot lasts only a few frames, so the largest scale is tracked on every frame; the
  // final scale alone could not tell it from a plain growth to 1.
  for (int i = 0; i < 40; ++i) {
    h.Frame();
    peak = std::max(peak, prop->transform().localScale().x);
  }
  EXPECT_GT(peak, 1.02f);
  EXPECT_NEAR(prop->transform().localScale().x, 1.f, 1e-4f);
}

// ChangeCamera moves from the first preset to the second, 8 behind and 3.5 up, before the car
// meets the zone. Driving in must leave that as it is, because camPoser acts only on exit. The
// zone keeps its default framing of 2 and 1.5, and the rig is named "Camera" because that is the
// default `cameraName`.
TEST_F(GuidanceTest, CameraZoneBringsTheCameraCloseAfterTheCameraButtonChoseAnotherPreset) {
  Ground();
  GameObject* rig = GameObject::Create("Camera");
  auto* chase = rig->AddComponent<ChaseCamera>();
  auto* gui = GameObject::Create("GUI")->AddComponent<GuiManager>();
  gui->chaseCamera = chase;
  gui->cameraHeights = {2.2f, 3.5f, 6.f};
  gui->cameraDistances = {6.f, 8.f, 11.f};
  Zone("Close Camera", {0, 1, 0}, {6, 2, 6})->AddComponent<camPoser>();
  GameObject* car = Car({0, 0, -20});
  h.Frame();
  ASSERT_TRUE(h.Invoke("GUI", "ChangeCamera"));
  EXPECT_EQ(chase->thirdPersonHeight, 3.5f);

  car->transform().SetPosition({0, 0, 0});
  h.RunFor(0.2);
  EXPECT_EQ(chase->thirdPersonDistance, 8.f);  // driving in changes nothing
  car->transform().SetPosition({0, 0, -20});
  h.RunFor(0.2);
  EXPECT_EQ(chase->thirdPersonDistance, 2.f);
  EXPECT_EQ(chase->thirdPersonHeight, 1.5f);
}

// Through a covered car park: a close zone at the way in, a return zone at the way out.
TEST_F(GuidanceTest, CameraComesBackToThePlayersPresetAtTheWayOutUnlessThePlayerChoseAnother) {
  Ground();
  GameObject* rig = GameObject::Create("Camera");
  auto* chase = rig->AddComponent<ChaseCamera>();
  auto* gui = GameObject::Create("GUI")->AddComponent<GuiManager>();
  gui->chaseCamera = chase;
  gui->cameraHeights = {2.2f, 3.5f, 6.f};
  gui->cameraDistances = {6.f, 8.f, 11.f};
  // This framing matches neither a preset nor camPoser's defaults, so each check below shows
  // plainly who set the camera last.
  auto* in = Zone("Way In", {0, 1, 0}, {6, 2, 6})->AddComponent<camPoser>();
  in->distance = 4.6f;
  in->height = 2.f;
  Zone("Way Out", {0, 1, 40}, {6, 2, 6})->AddComponent<camPoser>()->restore = true;
  GameObject* car = Car({0, 0, -20});
  h.Frame();
  ASSERT_TRUE(h.Invoke("GUI", "ChangeCamera"));  // the player's preset: 8 behind, 3.5 up
  // Into the zone at `z` and out of it on its far side.
  auto through = [&](float z) {
    // Both zones are 6 deep, so a position 15 past the centre is well clear: 15 for the way in, 55
    // for the way out.
    car->transform().SetPosition({0, 0, z});
    h.RunFor(0.2);
    car->transform().SetPosition({0, 0, z + 15});
    h.RunFor(0.2);
  };
  auto framing = [&] { return glm::vec2(chase->thirdPersonDistance, chase->thirdPersonHeight); };

  through(0);  // into the car park
  EXPECT_EQ(framing(), glm::vec2(4.6f, 2.f));
  // On this second exit the camera still has the zone's framing, so the stored 8 and 3.5 are kept.
  // Storing the current values again would record 4.6 and 2, and the way out would then restore
  // the close view.
  through(0);  // through the way in again: still close
  EXPECT_EQ(framing(), glm::vec2(4.6f, 2.f));
  through(40);  // out by the way out
  EXPECT_EQ(framing(), glm::vec2(8.f, 3.5f));
  // The first restore cleared the stored camera, so this exit finds nothing to put back.
  through(40);  // once more: nothing left to give back
  EXPECT_EQ(framing(), glm::vec2(8.f, 3.5f));

  // A preset chosen inside the car park stays when the car drives out.
  through(0);
  // The button moves on to the third preset, 11 and 6. That differs from the 4.6 and 2 the zone
  // set, so the way out takes it as the player's choice and does not bring back 8 and 3.5.
  ASSERT_TRUE(h.Invoke("GUI", "ChangeCamera"));
  through(40);
  EXPECT_EQ(framing(), glm::vec2(11.f, 6.f));
}

// The light starts on and flips only when the player's car leaves: off, unchanged for the other
// car, on, off. Running the player's car twice in a row at the end shows that the zone toggles and
// does not just switch off.
TEST_F(GuidanceTest, LightZoneSwitchesTheLightEachTimeTheCarDrivesOut) {
  Ground();
  GameObject* sun = GameObject::Create("Sun");
  auto* zone = Zone("Car Park Entrance", {0, 1, 0}, {6, 2, 6})->AddComponent<camPoserIn>();
  zone->dirLight = sun;
  GameObject* car = Car({0, 0, -20});
  GameObject* other = Car({30, 0, 0}, "Traffic");
  struct Pass {
    GameObject* who;
    bool lightAfter;
  } passes[] = {{car, false}, {other, false}, {car, true}, {car, false}};
  for (const Pass& p : passes) {
    // Each car goes back to where it stood before its pass, so the zone holds one car at a time
    // and an exit belongs to one car only.
    const glm::vec3 home = p.who->transform().position();
    p.who->transform().SetPosition({0, 0, 0});
    h.RunFor(0.2);
    p.who->transform().SetPosition(home);  // out through the side it came in by
    h.RunFor(0.2);
    EXPECT_EQ(sun->activeSelf(), p.lightAfter);
  }
}

}  // namespace
}  // namespace bl::test
