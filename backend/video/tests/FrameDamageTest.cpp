/*
 * Checks how FrameDamage narrows the difference between two frames to a rectangle, on the screen
 * and in the shadow map. Each test builds a frame from a small scene, changes something or
 * nothing, builds another and compares the two. An empty optional means the damage could not be
 * bounded, while a rectangle of zero area means nothing changed. Rectangles are x, y, width,
 * height, with the screen's origin at the bottom left.
 */
#include <gtest/gtest.h>

#include <functional>

#include "backend/video/FrameBuilder.h"
#include "backend/video/FrameDamage.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"

namespace bl {
namespace {

// A camera over a ground plane with a pole on it, lit by a sun from behind the camera's left,
// and a badge in the corner of the screen.
class FrameDamageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderComponents();
    RegisterUIComponents();
    // The pixel numbers and area limits in the tests below count on this size.
    Screen::SetSize(1280, 720);
    ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
      {"name": "Cam", "position": [0, 4, -10], "rotation": [15, 0, 0], "components": [{"type": "Camera"}]},
      {"name": "Sun", "rotation": [50, 30, 0], "components": [{"type": "Light", "shadows": "Soft"}]},
      {"name": "Ground", "scale": [60, 1, 60], "components": [{"type": "MeshRenderer", "mesh": "plane"}]},
      {"name": "Pole", "position": [0, 2, 0], "scale": [0.3, 4, 0.3],
       "components": [{"type": "MeshRenderer", "mesh": "box"}]},
      {"name": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Badge", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "anchoredPosition": [10, 10], "sizeDelta": [40, 20]},
          {"type": "Image", "color": [1, 0.5, 0, 1]}]}]}]})"))
        << h.scenes().lastError();
  }
  // Returns the frame by value, so an earlier one stays as it was while the scene changes and can
  // be compared with a later one.
  FrameData Build() {
    FrameData f;
    builder.Build(f, {});
    return f;
  }
  // Where a world point is on the screen, in pixels from the bottom-left.
  static glm::vec2 OnScreen(const FrameData& f, glm::vec3 p) {
    // Dividing by w gives -1..1 across the view, which is then mapped to 0..1 and scaled to
    // pixels: 0, 0 lands at 640, 360 on a 1280 by 720 screen.
    glm::vec4 c = f.cameras[0].viewProjection * glm::vec4(p, 1.f);
    return (glm::vec2(c) / c.w * 0.5f + 0.5f) * glm::vec2(f.screen);
  }
  static bool Inside(const glm::ivec4& r, glm::vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
  }
  Transform& Of(const char* path) { return h.Find(path)->transform(); }

  Harness h;
  FrameBuilder builder;
};

TEST_F(FrameDamageTest, AFrameLikeTheLastHasNoDamage) {
  FrameData a = Build(), b = Build();
  auto d = FrameDamage::Between(a, b);
  // The optional must hold a value here: an empty one would stand for the whole frame, the
  // opposite of no damage.
  ASSERT_TRUE(d);
  EXPECT_EQ(d->z * d->w, 0);
  EXPECT_EQ(FrameDamage::InShadowMap(a, b, 1024), glm::ivec4(0));
}

TEST_F(FrameDamageTest, WhatCannotBeBoundedDamagesTheWholeFrame) {
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"the camera moves", [&] { Of("Cam").SetPosition({0.5f, 4, -10}); }},
      {"the sun turns", [&] { Of("Sun").SetLocalEulerAngles({55, 30, 0}); }},
      {"a mesh comes into view", [&] {
         auto* go = GameObject::Create("New");
         go->transform().SetPosition({2, 0.5f, 3});
         go->AddComponent<MeshRenderer>()->mesh = "box";
       }},
      {"a widget goes", [&] { h.Find("UI/Badge")->SetActive(false); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Loads the scene afresh ahead of both frames, so that they differ by this case's change
    // alone.
    SetUp();
    FrameData before = Build();
    change();
    EXPECT_FALSE(FrameDamage::Between(before, Build()));
  }
}

TEST_F(FrameDamageTest, AMovedMeshDamagesWhereItWasWhereItIsAndWhereItsShadowFalls) {
  FrameData before = Build();
  Of("Pole").SetLocalEulerAngles({0, 30, 0});
  // Moves the pole half a unit to the right, so its old and new places both need redrawing.
  Of("Pole").SetPosition({0.5f, 2, 0});
  FrameData now = Build();
  auto d = FrameDamage::Between(before, now);
  ASSERT_TRUE(d);
  EXPECT_GT(d->z * d->w, 0);
  // Less than a quarter of the screen, so a rectangle that simply covers everything fails.
  EXPECT_LT(d->z * d->w, 1280 * 720 / 4);
  // A top corner of the pole where it stood, a point by its foot where it stands now, and its new
  // centre.
  for (glm::vec3 p : {glm::vec3(-0.15f, 4, -0.15f), glm::vec3(0.65f, 0, 0.15f), glm::vec3(0.5f, 2, 0)}) {
    EXPECT_TRUE(Inside(*d, OnScreen(now, p))) << p.x << " " << p.y << " " << p.z;
  }
  // The sun shines from behind the camera's left: the shadow falls ahead and to the right.
  glm::vec3 toSun = now.lighting.sunDirection;
  // Follows the sun's ray from the pole's top down to the ground. With the sun pitched at 50
  // degrees toSun.y is about 0.77, so the ray is about 5.2 units long and drops exactly 4.
  glm::vec3 shadowTip = glm::vec3(0.5f, 4.f, 0.f) - toSun * (4.f / toSun.y);
  EXPECT_TRUE(Inside(*d, OnScreen(now, shadowTip)));
  // Ground well to the left of the pole, away from both its places and its shadow.
  EXPECT_FALSE(Inside(*d, OnScreen(now, {-6, 0, 0})));
  EXPECT_FALSE(Inside(*d, {20, 20}));  // the badge did not change

  auto s = FrameDamage::InShadowMap(before, now, 1024);
  ASSERT_TRUE(s);
  EXPECT_GT(s->z * s->w, 0);
  // At most a sixteenth of the map, the area of a 256 by 256 square: the pole's move must not
  // redraw all shadows.
  EXPECT_LT(s->z * s->w, 1024 * 1024 / 16);
}

TEST_F(FrameDamageTest, AChangedWidgetDamagesItsOwnRectangle) {
  FrameData before = Build();
  h.Find("UI/Badge")->GetComponent<RectTransform>()->anchoredPosition = {30, 10};
  auto d = FrameDamage::Between(before, Build());
  ASSERT_TRUE(d);
  // Old place 10..50, new 30..70 along x; 10..30 along y; two pixels over on each side.
  EXPECT_EQ(*d, glm::ivec4(8, 8, 64, 24));
}

}  // namespace
}  // namespace bl
