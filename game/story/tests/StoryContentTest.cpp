#include <gtest/gtest.h>

#include <filesystem>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/scene/SceneLoader.h"
#include "game/story/PhoneEnabler.h"
#include "game/testing/GameHarness.h"
#include "packages/tween/TweenAnimation.h"

namespace bl::test {
namespace {

// Every story prefab builds: its component fields, references, meshes, clips and prefabs
// inside it all exist.
TEST(StoryContentTest, EveryStoryPrefabBuildsWithItsArtAndClips) {
  GameHarness h;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Story"));
  const std::filesystem::path dir = std::filesystem::path(BAYLINE_CONTENT_DIR) / "prefabs/story";
  int built = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = "story/" + entry.path().stem().string();
    SCOPED_TRACE(name);
    GameObject* go = SceneLoader::InstantiatePrefab(name);
    ASSERT_NE(go, nullptr);
    for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true)) {
      EXPECT_NE(r->meshData(), nullptr) << r->gameObject()->path() << ": mesh " << r->mesh;
    }
    ++built;
  }
  EXPECT_GT(built, 0);
  h.RunFor(1);
}

// Every garage car carries the shake the rough road plays: it rocks the sprung body, not the
// rigid body, and settles back; and its glass is see-through, so a driver inside shows.
TEST(StoryContentTest, EveryCarShakesItsBodyAndShowsItsCabin) {
  GameHarness h;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Story"));
  for (int i = 0; i < 12; ++i) {
    const std::string name = "cars/Car" + std::to_string(i);
    SCOPED_TRACE(name);
    GameObject* car = SceneLoader::InstantiatePrefab(name);
    ASSERT_NE(car, nullptr);
    GameObject* body = car->FindChild("Body");
    ASSERT_NE(body, nullptr);
    GameObject* glass = car->FindChild("Body/Glass");
    ASSERT_NE(glass, nullptr);
    EXPECT_TRUE(glass->GetComponent<MeshRenderer>()->material.transparent());
    auto* shake = car->GetComponentInParent<TweenAnimation>();
    ASSERT_NE(shake, nullptr);
    EXPECT_EQ(shake->target.get(), body);
    shake->Play();
    h.RunFor(0.4);
    EXPECT_GT(glm::length(body->transform().localEulerAngles()), 0.2f) << "the body rocks";
    h.RunFor(1.3);
    EXPECT_LT(glm::length(glm::vec3(glm::eulerAngles(body->transform().localRotation()))), 1e-3f) << "and settles";
    EXPECT_NEAR(glm::length(glm::vec3(glm::eulerAngles(car->transform().rotation()))), 0.f, 0.05f);
    h.world().Destroy(car);
  }
}

// The watched crossing: its framed view stands while the car comes down the street and goes
// off for good once the car has driven out of the watched stretch.
TEST(StoryContentTest, CrossingViewStandsUntilItsCarHasGoneBy) {
  GameHarness h;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "Ground", "position": [0, -0.5, 0],
      "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]}, {"prefab": "story/CrossingView"}]})",
                              "Story"))
      << h.scenes().lastError();
  GameObject* frame = h.Find("Crossing View/Crossing View UI/Frame");
  ASSERT_NE(frame, nullptr);
  auto* view = frame->GetComponent<Image>();
  auto* picture = frame->FindChild("Picture")->GetComponent<RawImage>();
  GameObject* camera = h.Find("Crossing View/Watched Stretch")->children().front();
  h.RunFor(2);
  EXPECT_TRUE(view->enabled() && picture->enabled() && camera->activeSelf()) << "on while the car comes";
  EXPECT_EQ(camera->GetComponent<Camera>()->targetTexture, picture->texture);
  h.RunFor(8);
  EXPECT_FALSE(view->enabled());
  EXPECT_FALSE(picture->enabled());
  EXPECT_FALSE(frame->FindChild("Caption")->GetComponent<Text>()->enabled());
  EXPECT_FALSE(camera->activeSelf());
  h.RunFor(20);  // the car comes round again: the view stays off
  EXPECT_FALSE(view->enabled());
}

// A character's clips move its parts: every track of every state reaches a part.
TEST(StoryContentTest, PeopleHaveTheStatesTheStoriesPlay) {
  GameHarness h;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": []})", "Story"));
  GameObject* person = SceneLoader::InstantiatePrefab("story/Person");
  ASSERT_NE(person, nullptr);
  auto* a = person->GetComponent<Animator>();
  for (const char* state : {"idle", "waving", "handsOpen", "veryidle", "walk", "talking", "Excited"}) {
    SCOPED_TRACE(state);
    ASSERT_TRUE(a->HasState(state));
    for (const ClipTrack& t : a->GetState(state)->clip.data()->tracks) {
      EXPECT_NE(person->FindChild(t.path), nullptr) << t.path;
    }
  }
  GameObject* arm = person->FindChild("Body/Torso/ArmR");
  a->Play("waving");
  h.RunFor(0.5);
  EXPECT_GT(arm->transform().localEulerAngles().z, 100.f) << "the arm is up";

  GameObject* mechanic = SceneLoader::InstantiatePrefab("story/Mechanic");
  auto* anim = mechanic->GetComponent<Animation>();
  ASSERT_TRUE(anim->Play("mechanic_walk"));
  h.RunFor(3.2);
  EXPECT_NEAR(mechanic->FindChild("Body")->transform().localPosition().z, 4, 0.05) << "he walked up";
}

}  // namespace
}  // namespace bl::test
