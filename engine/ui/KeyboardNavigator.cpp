/*
 * Turns menu keys into focus changes and button clicks. Dispatch reads the keys and, only if one
 * of them went down, gathers the reachable buttons once; back and confirm click from that list,
 * while Tab and the arrows hand it to Step and Move. The focus and its frame are held as refs,
 * since either object can be destroyed between frames. ShowFrame rebuilds the frame each time
 * instead of moving it.
 */
#include "engine/ui/KeyboardNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputBindings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILayout.h"

namespace bl {
namespace {

// A tap at the button's middle would reach it: nothing else lies on top there.
bool Reachable(Button& b, glm::vec2& centre) {
  if (!b.IsInteractable()) return false;
  UIPlacement p;
  Graphic* g = b.graphic();
  // The graphic may sit on another object than the button, and the tap point is the middle of what
  // is shown.
  GameObject* shown = g ? g->gameObject() : b.gameObject();
  if (!UILayout::Placement(*shown, p) || p.degenerate()) return false;
  centre = p.ToScreen(p.size * 0.5f);
  GameObject* hit = EventSystem::current().WidgetAt(centre);
  // The hit may be a label or icon below the button in the tree, so its ancestors are searched
  // too.
  for (GameObject* o = hit; o; o = o->parent()) {
    if (o == b.gameObject()) return true;
  }
  return false;
}

// A button without a root canvas ranks below the rest.
int SortingOrder(const Button& b) {
  Canvas* c = UILayout::RootCanvas(*b.gameObject());
  return c ? c->sortingOrder : std::numeric_limits<int>::min();
}

}  // namespace

std::vector<KeyboardNavigator::Target> KeyboardNavigator::Targets() {
  std::vector<Target> out;
  for (Button* b : Engine::Current().world().FindObjectsOfType<Button>()) {
    glm::vec2 c;
    if (Reachable(*b, c)) out.push_back({b, c});
  }
  // Reading order: rows (within 20 px) from the top, then left to right.
  std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
    if (std::abs(a.centre.y - b.centre.y) > 20.f) return a.centre.y > b.centre.y;
    return a.centre.x < b.centre.x;
  });
  return out;
}

// A claim made in frame 100 holds through frame 101. Input is dispatched before Update, so a claim
// made in Update has to last into the next frame's Dispatch.
void KeyboardNavigator::ClaimKeys() { claimedUntil_ = Time::frameCount() + 1; }

bool KeyboardNavigator::keysClaimed() const { return Time::frameCount() <= claimedUntil_; }

void KeyboardNavigator::Dispatch(const InputState& in) {
  // Only the frame goes; focus_ stays, so the next arrow key carries on from the same button.
  if (in.lastDevice() == InputDevice::Pointer && frame_) {
    Engine::Current().world().Destroy(frame_.get());
    frame_.reset();
  }
  const InputBindings& keys = InputBindings::current();
  const bool back = keys.Down(in, Action::Back);
  const bool claimed = keysClaimed();
  int move = -1;
  static constexpr Action dirs[] = {Action::MenuUp, Action::MenuDown, Action::MenuLeft, Action::MenuRight};
  if (!claimed) {
    // If several arrows go down in one frame, the last in `dirs` wins. The index also picks the
    // direction from `vec` below, so both tables must keep the same order.
    for (int i = 0; i < 4; ++i) {
      if (keys.Down(in, dirs[i])) move = i;
    }
  }
  const bool tab = !claimed && keys.Down(in, Action::MenuNext);
  const bool confirm = !claimed && keys.Down(in, Action::Confirm);
  // Finding and hit-testing every button is costly, so frames without a menu key stop here.
  if (!back && move < 0 && !tab && !confirm) return;

  std::vector<Target> targets = Targets();
  if (back) {
    // The cancel button on top: the highest canvas's, the last drawn among equals.
    Button* best = nullptr;
    for (const Target& t : targets) {
      if (t.button->cancel && (!best || SortingOrder(*t.button) >= SortingOrder(*best))) best = t.button;
    }
    if (best) best->Click();
    // Back ends the step even when no cancel button was found; other keys of the frame are
    // dropped.
    return;
  }
  // The focus left the screen (its panel closed): start again from the first.
  Button* f = focus_.get();
  if (f && std::none_of(targets.begin(), targets.end(), [&](const Target& t) { return t.button == f; })) {
    focus_.reset();
    f = nullptr;
  }
  if (confirm) {
    if (f) {
      f->Click();
    } else if (!targets.empty()) {
      // Without a focus, the first confirm only shows where it is; the next one clicks.
      Focus(targets.front().button);
    }
    return;
  }
  if (tab) {
    Step(in.GetKey(Key::LeftShift) ? -1 : 1, targets);
    return;
  }
  static const glm::vec2 vec[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  Move(vec[move], targets);
}

void KeyboardNavigator::Step(int by, const std::vector<Target>& targets) {
  if (targets.empty()) return;
  const int n = static_cast<int>(targets.size());
  int at = -1;
  for (int i = 0; i < n; ++i) {
    if (targets[i].button == focus_.get()) at = i;
  }
  // Wraps at both ends. With 4 targets, a step of 1 from 3 gives 0; a step of -1 from 0 gives (-1
  // + 4) % 4 = 3, the added n being needed because % keeps the sign. Without a focus, forward
  // starts at the first and backward at the last.
  Focus(targets[at < 0 ? (by > 0 ? 0 : n - 1) : ((at + by) % n + n) % n].button);
}

void KeyboardNavigator::Move(glm::vec2 dir, const std::vector<Target>& targets) {
  if (targets.empty()) return;
  const Target* from = nullptr;
  for (const Target& t : targets) {
    if (t.button == focus_.get()) from = &t;
  }
  if (!from) {
    Focus(targets.front().button);
    return;
  }
  // The nearest button that way, straying sideways counting double.
  const Target* best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  for (const Target& t : targets) {
    glm::vec2 d = t.centre - from->centre;
    float along = glm::dot(d, dir);
    // A button must lie more than a pixel that way, so one straight above is no candidate for left
    // or right.
    if (t.button == from->button || along <= 1.f) continue;
    // `dir` is a unit axis, so this is the sideways distance. Going right, a button 100 along and
    // 10 aside costs 120 and beats one 60 along and 40 aside, which costs 140.
    float aside = std::abs(d.x * dir.y - d.y * dir.x);
    float cost = along + 2.f * aside;
    if (cost < bestCost) {
      bestCost = cost;
      best = &t;
    }
  }
  if (best) Focus(best->button);
  else ShowFrame();  // at the edge: the focus stays, and shows
}

void KeyboardNavigator::Focus(Button* b) {
  focus_ = b;
  ShowFrame();
}

void KeyboardNavigator::ShowFrame() {
  World& world = Engine::Current().world();
  if (frame_) world.Destroy(frame_.get());
  frame_.reset();
  Button* b = focus_.get();
  if (!b) return;
  // As a child of the button, the frame follows it and is hidden with it.
  GameObject* go = GameObject::Create("Focus Frame", b->gameObject());
  auto* rt = go->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->sizeDelta = {16, 16};
  auto* img = go->AddComponent<Image>();
  img->sprite = kFrameSprite;
  img->type = ImageType::Sliced;
  img->color = Color{1.f, 0.85f, 0.2f, 1.f};
  // Keeps the frame out of hit tests, so showing it changes neither what a tap reaches nor what
  // Targets finds.
  img->raycastTarget = false;
  frame_ = go;
}

}  // namespace bl
