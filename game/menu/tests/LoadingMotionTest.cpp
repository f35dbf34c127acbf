/*
 * Steps game time through the animated parts of the loading and menu screens and reads the fill,
 * transform, text or animation state that results. Each test gets an inactive object from Widget,
 * fills in the component's fields and only then activates it, so waking and enabling see finished
 * settings. From there RunFor advances by seconds and Frame by a single frame, with checks placed
 * on either side of the moment when something should change. Several tests also hide the object
 * and show it again, because these components restart on enable.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/animation/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gameplay/tests/TestSupport.h"
#include "game/menu/AnimationHandler.h"
#include "game/menu/LoadingBarFill.h"
#include "game/menu/RotateLoadingTyre.h"
#include "game/menu/UIAnimator.h"
#include "game/menu/UI_SlideIn.h"
#include "game/testing/GameHarness.h"

namespace bl::test {
namespace {

class LoadingMotionTest : public ::testing::Test {
 protected:
  // An inactive object for a component to be set up on before it wakes, as a scene does.
  GameObject* Widget(const char* name, GameObject* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    return go;
  }
  GameHarness h;
};

// At speed 2 the fill gains 2 per second, so it reads 0.5 at 0.25 s and is full at 0.5 s. The hold
// lasts until 0.8 s: the check at 0.77 s still sees 1, and the one at 0.83 s sees about 0.06. The
// second round is full at about 1.3 s, just before the check at 1.32 s.
TEST_F(LoadingMotionTest, BarFillsHoldsFullForAMomentThenStartsAgain) {
  GameObject* go = Widget("Bar");
  auto* bar = go->AddComponent<Image>();
  bar->SetFillAmount(0);
  auto* loop = go->AddComponent<LoadingBarFill>();
  loop->loading_bar = bar;
  loop->speed = 2;
  go->SetActive(true);
  h.RunFor(0.25);
  EXPECT_NEAR(bar->fillAmount(), 0.5f, 0.02f);
  h.RunFor(0.27);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f) << "full after half a second";
  h.RunFor(0.25);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f) << "and held";
  h.RunFor(0.06);
  EXPECT_LT(bar->fillAmount(), 0.1f) << "emptied after 0.3 s at full";
  h.RunFor(0.49);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.f) << "and round again";

  // Hidden during its hold and shown again, it holds and empties afresh, never stuck full.
  h.RunFor(0.1);
  ASSERT_TRUE(loop->called());
  go->SetActive(false);
  go->SetActive(true);
  // The bar was hidden about 0.12 s into its second hold. A fresh hold of 0.3 s and 0.1 s of
  // filling leave it near 0.2, while a bar that lost its restart on hiding would still read 1.
  h.RunFor(0.4);
  EXPECT_LT(bar->fillAmount(), 0.9f);
}

TEST_F(LoadingMotionTest, TyreSpinsAndShowsAHintFromItsList) {
  GameObject* go = Widget("Tyre");
  auto* label = GameObject::Create("Hint")->AddComponent<Text>();
  auto* tyre = go->AddComponent<RotateLoadingTyre>();
  tyre->speed = -90;
  tyre->hint_text = label;
  tyre->hints = {"Mirror", "Signal", "Manoeuvre"};
  std::map<std::string, int> seen;
  for (int i = 0; i < 300; ++i) {
    go->SetActive(true);
    // No frame runs between activation and this read, so the hint has to be chosen on enable and
    // not in a later update.
    ++seen[label->text()];
    go->SetActive(false);
    h.Frame();
  }
  // Text from outside the list, the label's initial text included, would add a fourth key.
  ASSERT_EQ(seen.size(), 3u) << "only hints of the list, and each of them";
  // An even draw gives 300 / 3 = 100 showings per hint with a standard deviation of about 8, so a
  // margin of 30 leaves room for chance but still catches a strong bias.
  for (auto& [hint, n] : seen) EXPECT_NEAR(n, 100, 30) << hint;

  go->transform().SetLocalRotation(glm::quat(1, 0, 0, 0));
  go->SetActive(true);
  h.RunFor(1);
  // A turn of -90 degrees may be reported as -90 or as 270. Adding 90 gives 0 or 360, and the
  // remainder by 360 brings both to 0.
  EXPECT_NEAR(std::remainder(Transform::ToEuler(go->transform().localRotation()).z + 90.f, 360.f), 0.f,
              2.f);
}

// Each mode the flags choose, seen halfway through and after the animation.
TEST_F(LoadingMotionTest, EveryAnimatorModePlaysOnEnable) {
  // In these cases isMove is looked at first: with it, isScaleUp gives the linear pop, isRotate
  // alone the shake, and neither the slide. Without it, isLoop gives the pulse, and no flag at all
  // the spring pop.
  struct Case {
    const char* name;
    bool move, scaleUp, rotate, loop;
    const char* expect;
  } cases[] = {
      {"pop in linear", true, true, true, false, "pop-linear"},
      {"shake", true, false, true, false, "shake"},
      {"slide in", true, false, false, false, "slide"},
      {"pulse", false, false, false, true, "pulse"},
      {"pop in spring", false, false, false, false, "pop-spring"},
      {"pulse wins over the rest when not moving", false, true, true, true, "pulse"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Widget(c.name);
    // A scale that is neither 0 nor 1 tells the outcomes apart: a pop ends at 1, a pulse returns
    // to 0.8, and hiding has to put 0.8 back.
    go->transform().SetLocalScale(glm::vec3(0.8f));
    auto* a = go->AddComponent<UIAnimator>();
    a->isMove = c.move;
    a->isScaleUp = c.scaleUp;
    a->isRotate = c.rotate;
    a->isLoop = c.loop;
    a->scaleTime = 0.5f;
    a->targetPosition = {0, -300, 0};
    // The shake is judged by its turn about z, so its case puts the amount in z and leaves y at 0.
    if (std::string(c.expect) == "shake") a->targetPosition = {0, 0, 20};
    go->SetActive(true);
    h.Frame();
    const std::string e = c.expect;
    auto& t = go->transform();
    if (e == "pop-linear" || e == "pop-spring") {
      // With scaleTime at 0.5 this is the midpoint; the further 0.4 s below runs well past the
      // end.
      h.RunFor(0.25);
      if (e == "pop-linear") {
        EXPECT_NEAR(t.localScale().x, 0.5f, 0.05f) << "linear from 0";
      } else {
        EXPECT_GT(t.localScale().x, 0.6f) << "a spring is ahead of linear halfway";
      }
      h.RunFor(0.4);
      EXPECT_NEAR(t.localScale().x, 1.f, 1e-3f);
    } else if (e == "shake") {
      // The angle swings back and forth, so one sample could land near zero; the peak over 20
      // frames can't miss it that way.
      float most = 0;
      for (int i = 0; i < 20; ++i) {
        h.Frame();
        most = std::max(most, std::abs(Transform::ToEuler(t.localRotation()).z));
      }
      EXPECT_GT(most, 2.f);
      h.RunFor(0.6);
      EXPECT_NEAR(Transform::ToEuler(t.localRotation()).z, 0.f, 1e-2f) << "it settles back";
    } else if (e == "slide") {
      EXPECT_LT(t.localPosition().y, -100.f) << "starts out at the target position";
      h.RunFor(0.6);
      EXPECT_NEAR(t.localPosition().y, 0.f, 1e-3f) << "and comes back to where it stands";
    } else {
      // Each leg lasts scaleTime, so 0.5 s is the far end and 1 s is back at the start. A pulse
      // that stopped after one round would sit at 0.8 and fail the last check.
      h.RunFor(0.5);
      const float a1 = t.localScale().x;
      h.RunFor(0.5);
      const float a2 = t.localScale().x;
      EXPECT_GT(a1, 0.95f) << "at its far end";
      EXPECT_LT(a2, 0.85f) << "and back at the scene's own scale";
      h.RunFor(2.25);
      EXPECT_GT(t.localScale().x, 0.95f) << "for as long as it is shown";
    }
    // Hidden mid-way and shown again, it starts from the scene's placement, not from there.
    go->SetActive(false);
    // The pops had reached scale 1 by now, so reading 0.8 here shows that hiding itself restores
    // the placement, before the object is shown again.
    EXPECT_EQ(t.localScale(), glm::vec3(0.8f));
    EXPECT_EQ(t.localPosition(), glm::vec3(0.f));
  }
}

TEST_F(LoadingMotionTest, GiftBoxPlaysAtItsSpeed) {
  GameObject* go = Widget("Gift");
  auto* anim = go->AddComponent<Animation>();
  anim->clip = AnimationClip::Load("giftbox");
  ASSERT_TRUE(anim->clip);
  anim->playAutomatically = true;
  go->AddComponent<AnimationHandler>()->animSpeed = 2;
  go->SetActive(true);
  ASSERT_NE(anim->GetState("giftbox"), nullptr);
  // No frame has run since activation, so the speed must reach the clip's state while the object
  // wakes.
  EXPECT_FLOAT_EQ(anim->GetState("giftbox")->speed, 2.f);

  // Without the clip it is a set-up slip, not a crash.
  GameObject* bare = Widget("Bare");
  bare->AddComponent<AnimationHandler>();
  // There is no assertion because getting past this activation is the check; the object has no
  // Animation component at all.
  bare->SetActive(true);
}

TEST_F(LoadingMotionTest, WindowSlidesInFromItsEdgeAndOutOverTheTop) {
  // Set before the windows wake, since their starting offsets follow from it: 1000 for the side
  // edges and 800 for top and bottom.
  Screen::SetSize(1000, 800);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  struct Case {
    SlideType type;
    // Positions after one and two frames. With smooth at 0.1 each frame leaves nine tenths of the
    // distance, so 1000 becomes 900 and then 810, and 800 becomes 720 and then 648. Dividing first
    // by 0.9 gives back the start.
    glm::vec2 first, second;
  } cases[] = {{SlideType::FromLeft, {-900, 0}, {-810, 0}},
               {SlideType::FromRight, {900, 0}, {810, 0}},
               {SlideType::FromBottom, {0, -720}, {0, -648}},
               {SlideType::FromTop, {0, 720}, {0, 648}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    GameObject* go = Widget("Window", canvas);
    auto* rect = go->AddComponent<RectTransform>();
    auto* slide = go->AddComponent<UI_SlideIn>();
    slide->slideType = c.type;
    slide->smooth = 0.1f;
    go->SetActive(true);
    EXPECT_EQ(rect->anchoredPosition, c.first / 0.9f) << "just off screen";
    h.Frame();
    EXPECT_NEAR(rect->anchoredPosition.x, c.first.x, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition.y, c.first.y, 1e-3f);
    h.Frame();
    EXPECT_NEAR(rect->anchoredPosition.x, c.second.x, 1e-3f);
    EXPECT_NEAR(rect->anchoredPosition.y, c.second.y, 1e-3f);
    h.RunFor(2);
    // The approach never lands exactly; from 1000 it takes 73 frames to come within 0.5, which is
    // why this is a tolerance check after a long run.
    EXPECT_NEAR(glm::length(rect->anchoredPosition), 0.f, 0.5f) << "at rest where it was placed";
    slide->CloseWindow();
    h.RunFor(2);
    const bool vertical = c.type == SlideType::FromBottom || c.type == SlideType::FromTop;
    // A window from the bottom also leaves upwards, not by the edge it came from. The resting
    // height of 1000 is more than the screen's 800.
    EXPECT_NEAR(rect->anchoredPosition.y, vertical ? 1000.f : 0.f, 0.5f)
        << (vertical ? "up past the top" : "a sideways window stays");
    go->SetActive(false);
  }
}

}  // namespace
}  // namespace bl::test
