/*
 * Checks the render components through a test harness: scenes given as JSON or objects made in
 * code, then the lists, current settings and overlay items that result. Registration runs in
 * SetUp, before any scene is loaded, because scene content names its component types as text.
 * Several tests switch objects or components off and expect them to leave those results.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/HeadlessRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Overlay.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderLists.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/testing/Harness.h"

namespace bl {
namespace {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterRenderComponents(); }
  Harness h;
};

TEST_F(RenderTest, SceneContentSetsMaterialsLightsAndSettings) {
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "Sun", "rotation": [50, 30, 0], "components": [
      {"type": "Light", "intensity": 1.2, "shadows": "Hard"}]},
    {"name": "Air", "components": [{"type": "RenderSettings", "fog": false, "fogEnd": 90}]},
    {"name": "Road", "components": [{"type": "MeshRenderer", "mesh": "plane",
      "material": {"color": [0.5, 0.5, 0.5], "texture": "checker", "tiling": [1, 3]}}]},
    {"name": "Path", "components": [{"type": "LineRenderer", "positions": [[0,0,0],[0,0,5]],
      "width": 0.5}]}
  ]})")) << h.scenes().lastError();
  auto* road = h.Find("Road")->GetComponent<MeshRenderer>();
  EXPECT_EQ(road->material.texture, "checker");
  EXPECT_EQ(road->material.tiling, glm::vec2(1, 3));
  EXPECT_NE(road->meshData(), nullptr);
  EXPECT_EQ(Light::Sun(), h.Find("Sun")->GetComponent<Light>());
  EXPECT_EQ(Light::Sun()->shadows, LightShadows::Hard);
  EXPECT_FALSE(RenderSettings::Current().fog);
  EXPECT_FLOAT_EQ(RenderSettings::Current().fogEnd, 90.f);
  // Held by reference, so the counts taken after the objects go off are of the same lists.
  auto& lists = RenderLists::Current();
  EXPECT_EQ(lists.meshes.size(), 1u);
  EXPECT_EQ(lists.lines.size(), 1u);

  // Switching objects off takes them out of what is drawn; the sun goes dark.
  h.Find("Sun")->SetActive(false);
  h.Find("Road")->SetActive(false);
  h.Find("Air")->SetActive(false);
  EXPECT_EQ(Light::Sun(), nullptr);
  EXPECT_EQ(lists.meshes.size(), 0u);
  // With the only RenderSettings off, the defaults of Environment come back.
  EXPECT_TRUE(RenderSettings::Current().ambient == Environment{}.ambient);
}

TEST_F(RenderTest, LoadErrorNamesAnUnknownMaterialField) {
  EXPECT_FALSE(h.LoadSceneJson(R"({"objects": [{"name": "Box", "components": [
    {"type": "MeshRenderer", "material": {"colour": [1, 0, 0]}}]}]})"));
  // The misspelt key must appear in the message, so an author can find it in the file.
  EXPECT_NE(h.scenes().lastError().find("colour"), std::string::npos);
}

TEST_F(RenderTest, EnabledListsSurviveManyRemovals) {
  std::vector<GameObject*> objs;
  for (int i = 0; i < 50; ++i) {
    auto* go = GameObject::Create("M" + std::to_string(i));
    go->AddComponent<MeshRenderer>();
    objs.push_back(go);
  }
  auto& list = RenderLists::Current().meshes;
  EXPECT_EQ(list.size(), 50u);
  // Every second object goes off, scattering the removals through the list; the loop below then
  // shows that the 25 left are the enabled ones and none was taken out in another's place.
  for (int i = 0; i < 50; i += 2) objs[static_cast<size_t>(i)]->SetActive(false);
  ASSERT_EQ(list.size(), 25u);
  for (auto* m : list.items()) EXPECT_TRUE(m->isActiveAndEnabled());
}

// A client that fades itself out as the overlay is drawn, as a fade-in screen does.
class FadeClient : public Behaviour, public OverlayClient {
 public:
  // Falls by 0.25 a draw, so the test can count draws: 0.75 means exactly one.
  float alpha = 1.f;
  int depth = 0;
  void OnDrawOverlay() override {
    alpha -= 0.25f;
    Overlay::DrawTexture({0, 0, 10, 10}, "black", depth, Color(0, 0, 0, alpha));
  }
};

TEST_F(RenderTest, OverlayDrawsLowerDepthsAboveAndForgetsLastFrame) {
  HeadlessRenderer::Install(h.engine());
  auto* go = GameObject::Create("Fade");
  auto* fade = go->AddComponent<FadeClient>();
  // Made first yet expected last in the items, so the order must come from depth and not from
  // creation.
  fade->depth = -5000;
  auto* splash = GameObject::Create("Splash")->AddComponent<ScreenOverlay>();
  splash->texture = "white";
  splash->depth = 10;
  h.Frame();
  EXPECT_FLOAT_EQ(fade->alpha, 0.75f);
  auto items = Overlay::Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].texture, "white");  // depth 10: drawn first, underneath
  EXPECT_EQ(items[1].texture, "black");  // depth -5000: on top
  // The default rect covers the whole screen, so its fraction 1 becomes the full width in pixels.
  EXPECT_FLOAT_EQ(items[0].rect.width, static_cast<float>(Screen::width()));

  fade->SetEnabled(false);
  h.Frame();
  EXPECT_FLOAT_EQ(fade->alpha, 0.75f);  // not drawn while disabled
  ASSERT_EQ(Overlay::Items().size(), 1u);

  // Calls from ordinary code land in that frame's overlay too, in call order.
  splash->SetEnabled(false);
  h.Frame();
  // Both clients are off, so what follows can only come from the direct calls.
  EXPECT_TRUE(Overlay::Items().empty());
  Overlay::DrawTexture({0, 0, 1, 1}, "a", 3);
  Overlay::DrawTexture({0, 0, 1, 1}, "b", 3);
  // Read again without a new frame; equal depths keep call order, a and then b.
  items = Overlay::Items();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[1].texture, "b");
}

TEST_F(RenderTest, LinePositionsFollowTheirObjectUnlessInWorldSpace) {
  auto* go = GameObject::Create("Line");
  go->transform().SetLocalPosition({10, 0, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {0, 0, 5});
  line->SetPosition(7, {1, 1, 1});  // out of range: ignored
  EXPECT_EQ(line->WorldPositions()[1], glm::vec3(0, 0, 5));
  line->useWorldSpace = false;
  // The object's place is added once world space is off: (10, 0, 0) + (0, 0, 5).
  EXPECT_EQ(line->WorldPositions()[1], glm::vec3(10, 0, 5));
  // An index below 0 reads as the origin.
  EXPECT_EQ(line->GetPosition(-1), glm::vec3(0));
}

}  // namespace
}  // namespace bl
