/*
 * Checks the path's queries against shapes whose answers are known: a straight line of length 10,
 * a circle, a line under a moved, turned and scaled object, and paths with one anchor or none.
 * Notification of listeners and loading from scene JSON are covered too. The harness is a fixture
 * member, so it exists before a test creates its objects.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "packages/path/PathComponents.h"
#include "packages/path/SmoothPath.h"

namespace bl {
namespace {

void ExpectVec(const glm::vec3& a, const glm::vec3& b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class SmoothPathTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterPathComponents(); }
  SmoothPath* Line() {
    auto* p = GameObject::Create("Road")->AddComponent<SmoothPath>();
    p->SetPoints({PathPoint::At({0, 0, 0}), PathPoint::At({10, 0, 0})});
    return p;
  }
  // Four anchors with the handles of a circle of radius r about the origin, in the xz plane.
  SmoothPath* Circle(float r) {
    // For r = 10 each handle is about 5.52 long and lies along the circle's tangent; the path runs
    // from +x to +z, -x and -z.
    const float k = 0.5522847f * r;
    auto* p = GameObject::Create("Roundabout")->AddComponent<SmoothPath>();
    p->SetPoints({PathPoint::WithHandle({r, 0, 0}, {0, 0, k}),
                  PathPoint::WithHandle({0, 0, r}, {-k, 0, 0}),
                  PathPoint::WithHandle({-r, 0, 0}, {0, 0, -k}),
                  PathPoint::WithHandle({0, 0, -r}, {k, 0, 0})});
    p->SetClosed(true);
    return p;
  }
  Harness h;
};

TEST_F(SmoothPathTest, PointAtDistanceUnderEachEndRule) {
  SmoothPath* p = Line();
  EXPECT_NEAR(p->length(), 10.f, 1e-4f);
  using E = EndOfPathInstruction;
  struct Case {
    E rule;
    float distance, x;
  };
  // The line is 10 long. Loop takes -3 to 7. Reverse has a period of 20, so 25 is 5 into the
  // second round and -3 becomes 17, which mirrors to 3.
  const Case cases[] = {
      {E::Loop, 4, 4},     {E::Loop, 12, 2},    {E::Loop, -3, 7},      {E::Loop, 10, 0},
      {E::Reverse, 12, 8}, {E::Reverse, 25, 5}, {E::Reverse, -3, 3},   {E::Reverse, 20, 0},
      {E::Stop, 12, 10},   {E::Stop, -3, 0},    {E::Stop, 7.5f, 7.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.rule) << " at " << c.distance);
    ExpectVec(p->GetPointAtDistance(c.distance, c.rule), {c.x, 0, 0});
  }
  // Forward is +z, so rotating it must give the line's +x, while up stays up.
  glm::quat q = p->GetRotationAtDistance(3);
  ExpectVec(q * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectVec(q * glm::vec3(0, 1, 0), {0, 1, 0});
}

TEST_F(SmoothPathTest, CurvedPathsMeasureTheirArcAndFindTheNearestPoint) {
  const float r = 10;
  SmoothPath* p = Circle(r);
  EXPECT_NEAR(p->length(), 2 * 3.14159265f * r, 0.02f) << "Bézier circle is within 0.03%";
  float quarter = p->length() / 4;
  ExpectVec(p->GetPointAtDistance(quarter), {0, 0, r}, 0.02f);
  ExpectVec(p->GetPointAtDistance(2 * quarter), {-r, 0, 0}, 0.02f);
  ExpectVec(p->GetPointAtDistance(p->length() + quarter), {0, 0, r}, 0.02f);  // a closed loop
  ExpectVec(p->GetDirectionAtDistance(quarter), {-1, 0, 0}, 0.01f);

  struct Case {
    glm::vec3 at;
    float distance;
  };
  const Case cases[] = {{{20, 5, 0}, 0.f},
                        {{0, 0, 14}, quarter},
                        {{-12, 0, 0.01f}, 2 * quarter},
                        {{0.1f, -4, -30}, 3 * quarter}};
  for (const Case& c : cases) {
    float d = p->GetClosestDistanceAlongPath(c.at);
    // Start and end of the circle are one point, so a result just under the length must count as
    // near 0: the error is the shorter way round.
    float err = std::fmod(std::abs(d - c.distance), p->length());
    EXPECT_LT(std::min(err, p->length() - err), 0.05f) << c.at.x << "," << c.at.z << " -> " << d;
  }
  // A point on the path comes back as its own distance.
  for (float d : {1.f, 17.f, 40.f, 60.f}) {
    EXPECT_NEAR(p->GetClosestDistanceAlongPath(p->GetPointAtDistance(d)), d, 0.01f);
  }
}

TEST_F(SmoothPathTest, TheObjectsTransformPlacesThePath) {
  SmoothPath* p = Line();
  p->transform().SetPosition({0, 0, 5});
  p->transform().SetLocalEulerAngles({0, 90, 0});  // local +x becomes world -z
  p->transform().SetLocalScale(glm::vec3(2));
  EXPECT_NEAR(p->length(), 20.f, 1e-3f);
  // 5 along the world-space path is 2.5 local units at scale 2, and going from z = 5 towards -z
  // ends at 0. The point (3, 0, -2) below lies beside z = -2, which is 7 from the start.
  ExpectVec(p->GetPointAtDistance(5), {0, 0, 0});
  ExpectVec(p->GetDirectionAtDistance(5), {0, 0, -1});
  EXPECT_NEAR(p->GetClosestDistanceAlongPath({3, 0, -2}), 7.f, 1e-3f);
}

TEST_F(SmoothPathTest, ListenersHearOfChanges) {
  SmoothPath* p = Line();
  GameObject* follower = GameObject::Create("Car");
  int heard = 0, owned = 0;
  int token = p->AddListener([&] { ++heard; });
  p->AddListener([&] { ++owned; }, follower);
  p->AddPoint(PathPoint::At({10, 0, 10}));
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(owned, 1);
  // Two chords of 10 are the shortest way through the three anchors, so the rounded curve must be
  // a little longer.
  EXPECT_GT(p->length(), 20.f) << "rounds the new corner";
  EXPECT_LT(p->length(), 21.5f);
  h.world().Destroy(follower);
  h.Frame();
  p->SetClosed(true);
  EXPECT_EQ(heard, 2);
  EXPECT_EQ(owned, 1) << "a listener whose owner has gone is dropped";
  p->RemoveListener(token);
  // Index 0 exists, so this is a real change; heard stays at 2 because the listener was removed.
  p->SetPoint(0, PathPoint::At({0, 0, -1}));
  EXPECT_EQ(heard, 2);
}

TEST_F(SmoothPathTest, ContentDrawsThePath) {
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Route", "position": [0, 1, 0],
    "components": [{"type": "SmoothPath", "points": [
      {"position": [0, 0, 0], "outHandle": [0, 0, 2]},
      {"position": [0, 0, 10], "inHandle": [0, 0, -2]},
      {"position": [5, 0, 15]}]}]}]})"))
      << h.scenes().lastError();
  auto* p = h.Find("Route")->GetComponent<SmoothPath>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->segmentCount(), 2);
  EXPECT_FALSE(p->closed());
  ExpectVec(p->GetPointAtDistance(0), {0, 1, 0});
  // Both given handles lie along z, so the first segment is straight, and by symmetry its middle
  // is at 5; the object adds 1 in y.
  ExpectVec(p->GetPointAtDistance(5), {0, 1, 5});
  ExpectVec(p->GetPointAtDistance(1000, EndOfPathInstruction::Stop), {5, 1, 15});
  // The second segment spans a chord of sqrt(50), about 7.07, and no curve between its ends is
  // shorter; 0.01 allows for sampling.
  EXPECT_GT(p->length(), 10 + std::sqrt(50.f) - 0.01f);
}

TEST_F(SmoothPathTest, DegeneratePaths) {
  auto* p = GameObject::Create("Nothing")->AddComponent<SmoothPath>();
  p->transform().SetPosition({1, 2, 3});
  EXPECT_EQ(p->length(), 0.f);
  // With no anchors the object's own position is the answer.
  ExpectVec(p->GetPointAtDistance(5), {1, 2, 3});
  EXPECT_EQ(p->GetClosestDistanceAlongPath({9, 9, 9}), 0.f);
  p->SetPoints({PathPoint::At({1, 0, 0})});
  // One anchor at local x = 1 is placed by the object at x = 2, whatever the distance and rule.
  ExpectVec(p->GetPointAtDistance(5, EndOfPathInstruction::Reverse), {2, 2, 3});
  EXPECT_EQ(p->WrapDistance(std::nanf(""), EndOfPathInstruction::Loop), 0.f);
}

}  // namespace
}  // namespace bl
