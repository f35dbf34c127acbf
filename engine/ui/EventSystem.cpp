/*
 * Routes each pointer or touch event of the frame to Press, Move or Release by finger id, then
 * lets the key navigator run on the same input. Press chooses a target by testing widgets from the
 * top down and, where the scene could win, a ray into the world. The target stays in the pointer's
 * record, so later moves and the release go to it whatever lies under the pointer by then.
 * Handlers may change the widget tree in the middle of an event, so state is updated before hooks
 * run and targets are held as refs.
 */
#include "engine/ui/EventSystem.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UILayout.h"

namespace bl {
namespace {
// A Behaviour has its own enabled state; for other components the object's active state decides.
bool Listening(Component& c) {
  if (c.pendingDestroy()) return false;
  if (auto* b = dynamic_cast<Behaviour*>(&c)) return b->isActiveAndEnabled();
  return c.gameObject()->activeInHierarchy();
}
}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) { engine_.SetInputDispatcher(this); }

// Another dispatcher may have been registered since, and it must stay in place.
EventSystem::~EventSystem() {
  if (engine_.inputDispatcher() == this) engine_.SetInputDispatcher(nullptr);
}

EventSystem& EventSystem::current() { return Engine::Current().Extension<EventSystem>(); }

// An object whose handlers are all off does not stop the climb, so the press can land on an
// ancestor that still listens.
GameObject* EventSystem::HandlerObject(GameObject* go) {
  for (GameObject* g = go; g; g = g->parent()) {
    for (auto& c : g->components()) {
      if (dynamic_cast<PointerHandler*>(c.get()) && Listening(*c)) return g;
    }
  }
  return nullptr;
}

void EventSystem::SendEvent(GameObject* go, void (PointerHandler::*hook)(const PointerEventData&),
                            const PointerEventData& e) {
  if (!go || !go->activeInHierarchy()) return;
  // Ids, not pointers: a handler may destroy or add components.
  std::vector<ObjectId> ids;
  for (auto& c : go->components()) {
    if (dynamic_cast<PointerHandler*>(c.get())) ids.push_back(c->id());
  }
  // A component added by a handler misses this event, and one destroyed or disabled by an earlier
  // handler is skipped.
  for (ObjectId id : ids) {
    auto* c = static_cast<Component*>(Object::Resolve(id));
    if (!c || !Listening(*c)) continue;
    (dynamic_cast<PointerHandler*>(c)->*hook)(e);
  }
}

bool EventSystem::RaycastWidgets(glm::vec2 pixel, WidgetHit& out) const {
  auto canvases = Canvas::DrawOrder();
  std::vector<UIGraphicEntry> entries;
  // Backwards through the draw order, so the canvas on top is asked first.
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    Canvas* canvas = *it;
    // A canvas drawn into a texture is not on the screen.
    if (Camera* cam = canvas->drawingCamera(); cam && !cam->targetTexture.empty()) continue;
    if (!canvas->pixelRect().Contains(pixel)) continue;
    entries.clear();
    UILayout::CollectGraphics(*canvas, entries);
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
      if (!e->graphic->raycastTarget || !e->placement.Contains(pixel)) continue;
      out = {e->graphic, canvas};
      return true;
    }
  }
  return false;
}

GameObject* EventSystem::WidgetAt(glm::vec2 pixel) const {
  WidgetHit hit;
  return RaycastWidgets(pixel, hit) ? hit.graphic->gameObject() : nullptr;
}

// Uses the last reported position, which Move records without a press too. Release keeps the
// record, so a lifted finger still answers for the place where it left; an unknown id gives false.
bool EventSystem::IsPointerOverWidget(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && WidgetAt(it->second.position) != nullptr;
}

GameObject* EventSystem::pressedObject(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.down ? it->second.press.get() : nullptr;
}

void EventSystem::Dispatch(InputState& input) {
  using T = InputEvent::Type;
  for (const InputEvent& e : input.frameEvents()) {
    switch (e.type) {
      case T::PointerDown:
      case T::TouchDown:
        Press(e.finger, e.position);
        break;
      case T::PointerMove:
      case T::TouchMove:
        Move(e.finger, e.position);
        break;
      case T::PointerUp:
      case T::TouchUp:
        Release(e.finger, e.position);
        break;
      default:
        break;
    }
  }
  // Keys come last, so the navigator sees the widgets as this frame's clicks have left them.
  navigator_.Dispatch(input);
}

void EventSystem::Press(int id, glm::vec2 pos) {
  if (Pointer& held = pointers_[id]; held.down) {
    // The same finger reported twice (as a touch and as the mouse)...
    if (glm::length(pos - held.position) < 0.5f) return;
    // ...or a release that never came (the window lost focus): let go of the old press.
    Ref<GameObject> stale = held.press;
    PointerEventData e{id, held.position, {0.f, 0.f}, held.pressPosition};
    bool dragged = held.dragging;
    // Cleared before the hooks run, so a handler that asks pressedObject no longer finds the old
    // hold. The old press gets no click.
    held = Pointer{};
    SendEvent(stale.get(), &PointerHandler::OnPointerUp, e);
    if (dragged) SendEvent(stale.get(), &PointerHandler::OnEndDrag, e);
  }
  Pointer& p = pointers_[id];
  p = Pointer{};
  p.down = true;
  p.position = p.pressPosition = pos;
  PointerEventData e{id, pos, {0.f, 0.f}, pos};

  WidgetHit ui;
  bool overWidget = RaycastWidgets(pos, ui);
  SceneHit scene;
  bool toScene = false;
  if (!overWidget) {
    toScene = RaycastScene(pos, scene);
  } else if (Camera* cam = ui.canvas->drawingCamera()) {
    // A 3D object drawn over the canvas takes the press first.
    if (RaycastScene(pos, scene)) {
      // A higher camera depth is drawn later, so its objects cover this canvas. Under the same
      // camera the distances decide: with planeDistance 100, a hit at 60 takes the press and one
      // at 140 leaves it to the widget.
      toScene = scene.camera->depth > cam->depth ||
                (scene.camera == cam && scene.depth < ui.canvas->planeDistance);
    }
  }
  if (toScene) {
    SendEvent(scene.object, &PointerHandler::OnTapped, e);
    // The press stays null, so the moves and the release of this pointer send nothing.
    return;
  }
  if (!overWidget) return;
  // Stored before the hook, so OnPointerDown can already find the hold. It may be null: a graphic
  // with no handler above it still swallows the press.
  p.press = HandlerObject(ui.graphic->gameObject());
  SendEvent(p.press.get(), &PointerHandler::OnPointerDown, e);
}

void EventSystem::Move(int id, glm::vec2 pos) {
  Pointer& p = pointers_[id];
  glm::vec2 delta = pos - p.position;
  p.position = pos;
  if (!p.down || !p.press) return;
  PointerEventData e{id, pos, delta, p.pressPosition};
  // Measured from the press point, so slow moves add up. With a threshold of 10 and a press at x
  // 100, a move to 106 does nothing; the next one to 110 sends OnBeginDrag and then OnDrag, whose
  // delta is only 4.
  if (!p.dragging && glm::length(pos - p.pressPosition) >= dragThreshold) {
    p.dragging = true;
    SendEvent(p.press.get(), &PointerHandler::OnBeginDrag, e);
  }
  if (p.dragging) SendEvent(p.press.get(), &PointerHandler::OnDrag, e);
}

void EventSystem::Release(int id, glm::vec2 pos) {
  auto it = pointers_.find(id);
  if (it == pointers_.end() || !it->second.down) return;
  // A release somewhere new counts as a last move first, so the drag gets its final step, or may
  // even begin here.
  if (pos != it->second.position) Move(id, pos);
  Pointer& p = pointers_[id];
  Ref<GameObject> target = p.press;
  PointerEventData e{id, pos, {0.f, 0.f}, p.pressPosition};
  bool dragged = p.dragging;
  // The hold ends before any hook runs; the copies above carry what the hooks still need.
  p.down = false;
  p.dragging = false;
  p.press.reset();
  // Each hook may change what is under the pointer, or remove the target.
  SendEvent(target.get(), &PointerHandler::OnPointerUp, e);
  if (!target) return;
  // Compares handler objects, not graphics: a press on a button's label released on its background
  // still clicks. A drag does not prevent the click.
  if (GameObject* over = WidgetAt(pos); over && HandlerObject(over) == target.get()) {
    SendEvent(target.get(), &PointerHandler::OnPointerClick, e);
  }
  if (dragged) SendEvent(target.get(), &PointerHandler::OnEndDrag, e);
}

}  // namespace bl
