/*
 * Gives UI tests a 1280 x 720 screen, builders for canvases and widgets, and simulated pointer
 * input. A test builds its objects, pushes events with Down, MoveTo and Up into the harness
 * engine's input, and runs frames; PointerLog components on the objects write what reaches them
 * into one shared journal, which the test empties with Take. Tap runs its own frames, while the
 * other pushes leave that to the test.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIComponents.h"

namespace bl::test {

// Writes the pointer events it gets as "<object>.<event>", with the movement of drags.
class PointerLog : public Behaviour, public PointerHandler {
 public:
  // One list for all PointerLog components, so entries from different objects keep the order in
  // which they arrived.
  static std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
  }
  // Leaves an empty list behind, so the next Take returns just what was logged since this one.
  static std::vector<std::string> Take() { return std::exchange(Journal(), {}); }

  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnBeginDrag(const PointerEventData& e) override { Note("beginDrag", e.delta); }
  void OnDrag(const PointerEventData& e) override { Note("drag", e.delta); }
  void OnEndDrag(const PointerEventData&) override { Note("endDrag"); }
  void OnTapped(const PointerEventData&) override { Note("tapped"); }

 private:
  void Note(const char* what) { Journal().push_back(gameObject()->name() + "." + what); }
  // A drag by (2.5, -1.5) on an object named "Knob" is logged as "Knob.drag(2.5,-1.5)".
  void Note(const char* what, glm::vec2 d) {
    Journal().push_back(fmt::format("{}.{}({},{})", gameObject()->name(), what, d.x, d.y));
  }
};

class UiTest : public ::testing::Test {
 public:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    RegisterUIComponents();
    Screen::SetSize(1280, 720);
    // The journal is static and outlives each test, so entries a previous test did not take must
    // go.
    PointerLog::Journal().clear();
  }
  void TearDown() override {
    // The screen size outlives the fixture too; a test that changed it must not pass its size on.
    Screen::SetSize(1280, 720);
    Log::SetConsoleEnabled(true);
  }

  // A screen-space overlay canvas laid out for 1280 x 720, holding its height.
  static GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    go->AddComponent<CanvasScaler>();
    return go;
  }
  // A widget `size` units large whose centre sits `pos` from its anchor point.
  static GameObject* Widget(GameObject* parent, const std::string& name, glm::vec2 pos,
                            glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors on one point the rect does not stretch with its parent, so sizeDelta is
    // the full size.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
  }
  static Image* ImageOn(GameObject* go) { return go->AddComponent<Image>(); }

  void Push(InputEvent::Type type, glm::vec2 at, int finger = 0) {
    InputEvent e{type};
    e.finger = finger;
    e.position = at;
    h.engine().input().Push(e);
  }
  void Down(glm::vec2 at, int finger = 0) { Push(InputEvent::Type::PointerDown, at, finger); }
  void MoveTo(glm::vec2 at, int finger = 0) { Push(InputEvent::Type::PointerMove, at, finger); }
  void Up(glm::vec2 at, int finger = 0) { Push(InputEvent::Type::PointerUp, at, finger); }
  // Press and release on one frame each.
  void Tap(glm::vec2 at) {
    Down(at);
    h.Frame();
    Up(at);
    h.Frame();
  }

  // gtest constructs the fixture anew for each test, so each gets its own harness, already built
  // when SetUp runs.
  Harness h;
};

}  // namespace bl::test
