/*
 * Feeds pointer and touch events to small widget trees and checks who receives them. Events are
 * queued, h.Frame() dispatches them, and PointerLog handlers write entries such as "Front.down" to
 * a shared journal. Take returns that journal and empties it, so an expectation covers what
 * happened since the previous Take. Later tests use the same route to check button clicks,
 * scrollbar values and per-frame touch phases.
 */
#include <functional>

#include "engine/core/tests/TestComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/tests/UiFixture.h"

namespace bl::test {
namespace {

using Journal = std::vector<std::string>;

class EventSystemTest : public UiTest {
 public:  // the case table's set-ups reach in
  // Back (full screen) < Panel (400 x 400) < Front (100 x 100), all centred, each with an
  // image and a handler.
  void BuildStack() {
    // Front is a child of Panel, while Back is Panel's earlier sibling. Scaling Panel therefore
    // affects Front too, and a press that misses both falls through to Back.
    canvas = MakeCanvas("Canvas");
    back = Widget(canvas, "Back", {0, 0}, {1280, 720});
    panel = Widget(canvas, "Panel", {0, 0}, {400, 400});
    front = Widget(panel, "Front", {0, 0}, {100, 100});
    for (GameObject* g : {back, panel, front}) {
      ImageOn(g);
      g->AddComponent<PointerLog>();
    }
  }
  GameObject *canvas = nullptr, *back = nullptr, *panel = nullptr, *front = nullptr;
  // The middle of the 1280 x 720 Back, so a tap here lies over all three stacked widgets.
  const glm::vec2 centre{640, 360};
};

TEST_F(EventSystemTest, ThePressGoesToTheTopmostWidgetThatTakesThePointer) {
  struct Case {
    const char* what;
    std::function<void(EventSystemTest&)> setup;
    Journal expected;
  };
  // The set-ups change one thing in a fresh stack. A disabled image or one with raycastTarget off
  // is skipped by the hit test, whereas a disabled handler leaves the image hit and the press
  // climbs to the parent's handler.
  const Case cases[] = {
      {"the front widget", [](auto&) {}, {"Front.down", "Front.up", "Front.click"}},
      {"a disabled image takes no taps",
       [](auto& t) { t.front->template GetComponent<Image>()->SetEnabled(false); },
       {"Panel.down", "Panel.up", "Panel.click"}},
      {"a decoration lets taps through",
       [](auto& t) { t.front->template GetComponent<Image>()->raycastTarget = false; },
       {"Panel.down", "Panel.up", "Panel.click"}},
      {"an inactive widget is not there",
       [](auto& t) { t.front->SetActive(false); },
       {"Panel.down", "Panel.up", "Panel.click"}},
      {"a panel scaled shut hides its children too",
       [](auto& t) {
         // Front inherits the zero scale and has no area left, so Back is what remains under the
         // tap.
         t.panel->transform().SetLocalScale({0, 0, 0});
       },
       {"Back.down", "Back.up", "Back.click"}},
      {"a graphic without a handler gives the press to its parent's",
       [](auto& t) { t.front->template GetComponent<PointerLog>()->SetEnabled(false); },
       {"Panel.down", "Panel.up", "Panel.click"}},
      {"a later sibling lies on top",
       [](auto& t) {
         // Added to the canvas after Panel, so it is drawn over Panel's whole subtree, Front
         // included, though Front is nested deeper.
         GameObject* over = t.Widget(t.canvas, "Over", {0, 0}, {50, 50});
         t.ImageOn(over);
         over->template AddComponent<PointerLog>();
       },
       {"Over.down", "Over.up", "Over.click"}},
      {"a canvas of higher sorting order lies on top",
       [](auto& t) {
         GameObject* w = t.Widget(t.MakeCanvas("Popup", 10), "Popup", {0, 0}, {50, 50});
         t.ImageOn(w);
         w->template AddComponent<PointerLog>();
       },
       {"Popup.down", "Popup.up", "Popup.click"}},
      {"a canvas of lower sorting order lies below, made later or not",
       [](auto& t) {
         // Created last, yet order -5 puts it under the main canvas: sorting order outranks
         // creation order.
         GameObject* w = t.Widget(t.MakeCanvas("World HUD", -5), "Marker", {0, 0}, {50, 50});
         t.ImageOn(w);
         w->template AddComponent<PointerLog>();
       },
       {"Front.down", "Front.up", "Front.click"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BuildStack();
    c.setup(*this);
    Tap(centre);
    EXPECT_EQ(PointerLog::Take(), c.expected);
    // Removes this case's canvases, including extra ones a set-up made, so they cannot cover the
    // next stack. The EventSystem object stays because the following cases still need it.
    for (GameObject* root : h.world().roots()) {
      if (root->name() != "EventSystem") h.world().Destroy(root);
    }
    h.Frame();
  }
}

TEST_F(EventSystemTest, DragsFollowThePressedWidgetWithTheMovementSinceTheLastEvent) {
  BuildStack();
  Down({630, 360});
  MoveTo({635, 360});  // within the drag threshold
  h.Frame();
  EXPECT_EQ(PointerLog::Take(), (Journal{"Front.down"}));
  // The reported movement is 650 - 635 = 15, not the 20 since the press: the small move at 635
  // raised no event but still counts as the last position.
  MoveTo({650, 360});
  MoveTo({900, 400});  // far off the front widget: it keeps the pointer
  h.Frame();
  EXPECT_EQ(PointerLog::Take(),
            (Journal{"Front.beginDrag(15,0)", "Front.drag(15,0)", "Front.drag(250,40)"}));
  // Front spans x 590 to 690, so this release lies outside it. The pressed widget still gets its
  // up and endDrag.
  Up({900, 400});
  h.Frame();
  EXPECT_EQ(PointerLog::Take(), (Journal{"Front.up", "Front.endDrag"}))
      << "released elsewhere: no click";

  // A click depends on where the release lands, not on whether a drag took place. The release
  // itself moves the pointer from 680 back to 640, which gives the drag of -40 before the up.
  Down(centre);
  MoveTo({680, 360});
  Up({640, 360});  // dragged, then let go over the widget it pressed
  h.Frame();
  EXPECT_EQ(PointerLog::Take(),
            (Journal{"Front.down", "Front.beginDrag(40,0)", "Front.drag(40,0)", "Front.drag(-40,0)",
                     "Front.up", "Front.click", "Front.endDrag"}));
}

TEST_F(EventSystemTest, FingersArePressedAndReleasedApart) {
  BuildStack();
  // Centred 500 left of the middle, at x = 640 - 500 = 140, clear of Panel, so the two fingers
  // press different widgets.
  GameObject* left = Widget(canvas, "Left", {-500, 0}, {100, 100});
  ImageOn(left);
  left->AddComponent<PointerLog>();
  Push(InputEvent::Type::TouchDown, {140, 360}, 1);
  Push(InputEvent::Type::TouchDown, centre, 2);
  // Finger 2 is already down, so this second report must not add another Front.down; the doubled
  // release below must likewise give a single up and click.
  Push(InputEvent::Type::PointerDown, centre, 2);  // the same finger reported as the mouse too
  h.Frame();
  EXPECT_EQ(PointerLog::Take(), (Journal{"Left.down", "Front.down"}));
  EXPECT_EQ(EventSystem::current().pressedObject(1), left);
  Push(InputEvent::Type::TouchUp, centre, 2);
  Push(InputEvent::Type::PointerUp, centre, 2);
  h.Frame();
  EXPECT_EQ(PointerLog::Take(), (Journal{"Front.up", "Front.click"}));
  // Finger 1 stayed pressed on Left while finger 2 came and went, so it still earns its own click.
  Push(InputEvent::Type::TouchUp, {140, 360}, 1);
  h.Frame();
  EXPECT_EQ(PointerLog::Take(), (Journal{"Left.up", "Left.click"}));

  Down({140, 360});
  // A second press of the same pointer without a release first ends the old one: Left gets its up
  // before Front gets its down.
  Down(centre);  // its release was lost: the old press lets go without a click
  Up(centre);
  h.Frame();
  EXPECT_EQ(PointerLog::Take(),
            (Journal{"Left.down", "Left.up", "Front.down", "Front.up", "Front.click"}));
}

TEST_F(EventSystemTest, ButtonsRunTheirWiredCallsOnClickWhileInteractable) {
  RegisterTestComponents();
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [
    {"name": "Manager", "components": [{"type": "Recorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "CanvasScaler"}], "children": [
      {"name": "Under", "components": [{"type": "RectTransform", "sizeDelta": [400, 400]},
                                       {"type": "Image"}, {"type": "Button"}]},
      {"name": "Next", "components": [
        {"type": "RectTransform", "sizeDelta": [200, 80]},
        {"type": "Image", "sprite": "grey"},
        {"type": "Button", "onClick": [{"target": "Manager", "op": "Poke", "arg": 3}]}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Next", "fontSize": 30}]}]}]}]})"))
      << h.scenes().lastError();
  auto* manager = h.Find("Manager")->GetComponent<Recorder>();
  auto* next = h.Find("Canvas/Next")->GetComponent<Button>();
  auto* under = h.Find("Canvas/Under")->GetComponent<Button>();
  Journal order;
  // Records the value at the moment the listener runs; seeing 3 proves that the wired Poke had
  // already happened.
  next->AddListener([&] { order.push_back("listener saw " + std::to_string(manager->poked)); });
  int underClicks = 0;
  under->AddListener([&] { ++underClicks; });

  Tap({650, 370});  // on the label: the button under it takes the click
  EXPECT_EQ(manager->poked, 3);
  EXPECT_EQ(order, (Journal{"listener saw 3"})) << "wired calls first, then code";

  // A value the wired call would overwrite with 3, so -1 afterwards shows that no click got
  // through.
  manager->poked = -1;
  next->interactable = false;
  Tap({650, 370});
  EXPECT_EQ(manager->poked, -1);
  EXPECT_EQ(underClicks, 0) << "a greyed-out button still covers what is under it";

  next->interactable = true;
  Down({650, 370});
  h.Frame();
  EXPECT_TRUE(next->isPressed());
  // Outside both Next and Under. The release still reaches the pressed button, which clears its
  // pressed state without clicking.
  Up({900, 600});  // slid off before letting go
  h.Frame();
  EXPECT_FALSE(next->isPressed());
  EXPECT_EQ(manager->poked, -1);
}

TEST_F(EventSystemTest, ScrollbarValueStaysInRangeAndTellsListenersOfChanges) {
  GameObject* canvas = MakeCanvas("Canvas");
  GameObject* bar = Widget(canvas, "Gear", {0, 0}, {400, 40});
  ImageOn(bar);
  GameObject* area = Widget(bar, "Sliding Area", {0, 0}, {0, 0});
  area->GetComponent<RectTransform>()->StretchToParent();
  GameObject* handle = Widget(area, "Handle", {0, 0}, {0, 0});
  ImageOn(handle);
  auto* sb = bar->AddComponent<Scrollbar>();
  sb->handleRect = handle->GetComponent<RectTransform>();
  sb->SetSize(0.25f);

  Journal heard;
  int token = sb->AddListener([&](float v) { heard.push_back(fmt::format("{:.2f}", v)); });
  // The repeated 0.5 is silent, 1.7 clamps to 1 and -2 to 0, so five calls give four
  // notifications.
  for (float v : {0.5f, 0.5f, 1.7f, -2.f, 0.3f}) sb->SetValue(v);
  EXPECT_EQ(heard, (Journal{"0.50", "1.00", "0.00", "0.30"})) << "only changes are told";
  EXPECT_FLOAT_EQ(sb->value(), 0.3f);
  auto* h0 = handle->GetComponent<RectTransform>();
  // A handle of size 0.25 leaves 0.75 of the track to travel. Value 0.3 puts its near edge at
  // 0.225 and its far edge at 0.475.
  EXPECT_FLOAT_EQ(h0->anchorMin.x, 0.3f * 0.75f);
  EXPECT_FLOAT_EQ(h0->anchorMax.x, 0.3f * 0.75f + 0.25f);

  // Two steps allow the values 0 and 1, so the current 0.3 snaps to 0 at once and 0.6 below snaps
  // to 1.
  sb->SetNumberOfSteps(2);  // a two-position gear selector
  EXPECT_EQ(sb->value(), 0.f);
  sb->SetValue(0.6f);
  EXPECT_EQ(sb->value(), 1.f);
  sb->RemoveListener(token);
  heard.clear();
  // A real change from 1 to 0, so silence here can be put down to the removed listener.
  sb->SetValue(0.f);
  EXPECT_TRUE(heard.empty());

  // Dragging the handle from the left end to the right end.
  sb->SetNumberOfSteps(0);
  // The track runs from x 440 to 840 and the handle is 100 px wide, so its centre travels from 490
  // to 790. Grabbed at its centre, it reaches 1 at 790 and (640 - 490) / 300 = 0.5 at 640.
  Down({490, 360});  // on the handle, 50 px from the track's left end
  h.Frame();
  MoveTo({790, 360});
  h.Frame();
  EXPECT_NEAR(sb->value(), 1.f, 1e-4f);
  MoveTo({640, 360});
  Up({640, 360});
  h.Frame();
  EXPECT_NEAR(sb->value(), 0.5f, 1e-4f);
  sb->interactable = false;
  // A press at the track's left end would pull the value to 0 if the bar were interactable.
  Tap({440, 360});
  EXPECT_NEAR(sb->value(), 0.5f, 1e-4f);
}

TEST_F(EventSystemTest, TouchPhasesAndThePointerAxisOfEachFrame) {
  InputState& in = h.engine().input();
  struct Step {
    std::vector<std::pair<InputEvent::Type, glm::vec2>> events;
    int touches;
    TouchPhase phase;
    float axis;
  };
  using T = InputEvent::Type;
  // The axis is a tenth of the frame's horizontal movement: 100 to 130 gives 3. Two moves in one
  // frame add up, 130 to 120 to 110 giving -2. A lifted finger is still counted, as Ended, in the
  // frame of its release.
  const Step steps[] = {
      {{{T::TouchDown, {100, 100}}}, 1, TouchPhase::Began, 0.f},
      {{}, 1, TouchPhase::Stationary, 0.f},
      {{{T::TouchMove, {130, 90}}}, 1, TouchPhase::Moved, 3.f},
      {{{T::TouchMove, {120, 90}}, {T::TouchMove, {110, 95}}}, 1, TouchPhase::Moved, -2.f},
      {{{T::TouchUp, {110, 95}}}, 1, TouchPhase::Ended, 0.f},
  };
  // Puts the pointer where the first touch lands, so that touch brings no movement and the axis
  // starts at 0.
  MoveTo({100, 100});
  h.Frame();
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    for (auto& [type, at] : steps[i].events) Push(type, at);
    h.Frame();
    ASSERT_EQ(in.touchCount(), steps[i].touches);
    EXPECT_EQ(in.GetTouch(0).phase, steps[i].phase);
    EXPECT_FLOAT_EQ(in.horizontalAxis(), steps[i].axis);
  }
  // One frame after Ended the touch is dropped from the count.
  h.Frame();
  EXPECT_EQ(in.touchCount(), 0);
}

}  // namespace
}  // namespace bl::test
