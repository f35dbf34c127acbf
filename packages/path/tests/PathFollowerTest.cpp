/*
 * Runs a follower along a road for simulated time and checks where it ends up. The fixture builds
 * a straight road, 20 m along z, and a car doing 5 m/s on it, so z equals the wrapped distance and
 * expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"
#include "packages/path/PathComponents.h"
#include "packages/path/PathFollower.h"

namespace bl {
namespace {

class PathFollowerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPathComponents();
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})"));
    path = GameObject::Create("Road")->AddComponent<SmoothPath>();
    path->SetPoints({PathPoint::At({0, 0, 0}), PathPoint::At({0, 0, 20})});
    follower = GameObject::Create("Car")->AddComponent<PathFollower>();
    follower->path = path;
    follower->speed = 5;
  }
  float Z() const { return follower->transform().position().z; }

  Harness h;
  SmoothPath* path = nullptr;
  PathFollower* follower = nullptr;
};

TEST_F(PathFollowerTest, DrivesAtItsSpeedFacingAlongThePathUnderTheEndRule) {
  struct Case {
    EndOfPathInstruction end;
    double seconds;
    float z;
  };
  // At 5 m/s, 6 s is 30 m, which Stop holds at 20. 5 s is 25 m: Loop has started over and stands
  // at 5, Reverse is on its way back at 40 - 25 = 15.
  const Case cases[] = {
      {EndOfPathInstruction::Stop, 2, 10},    {EndOfPathInstruction::Stop, 6, 20},
      {EndOfPathInstruction::Loop, 5, 5},     {EndOfPathInstruction::Reverse, 5, 15},
  };
  for (const Case& c : cases) {
    follower->endOfPathInstruction = c.end;
    follower->distanceTravelled = 0;
    h.RunFor(c.seconds);
    EXPECT_NEAR(Z(), c.z, 0.1f) << static_cast<int>(c.end) << " after " << c.seconds;
    glm::vec3 fwd = follower->transform().forward();
    EXPECT_NEAR(std::abs(fwd.z), 1.f, 1e-3f);
  }
}

TEST_F(PathFollowerTest, PauseHoldsItWhereItIs) {
  h.RunFor(1);
  follower->pause = true;
  const float at = Z();
  h.RunFor(2);
  EXPECT_FLOAT_EQ(Z(), at);
  follower->pause = false;
  h.RunFor(1);
  EXPECT_NEAR(Z(), at + 5, 0.1f);
}

TEST_F(PathFollowerTest, TakesUpThePathNearestWhereItStandsWhenThePathChangesOrItIsBack) {
  // The follower subscribes to the road in Start, which must have run before the road changes.
  h.RunFor(1);
  // The road is moved sideways: the car carries on from its place along it.
  path->SetPoints({PathPoint::At({4, 0, 0}), PathPoint::At({4, 0, 20})});
  // The listener runs inside SetPoints, so the distance is right at once; the position follows
  // with the next update.
  EXPECT_NEAR(follower->distanceTravelled, 5, 0.1f);
  h.Frame();
  EXPECT_NEAR(follower->transform().position().x, 4, 1e-3f);

  // Switched off and put back at the start of the road, it starts from there.
  follower->gameObject()->SetActive(false);
  follower->transform().SetPosition({4, 0, 1});
  follower->gameObject()->SetActive(true);
  EXPECT_NEAR(follower->distanceTravelled, 1, 0.1f);
}

}  // namespace
}  // namespace bl
