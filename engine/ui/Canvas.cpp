/*
 * Decides which canvases are drawn, in what order, and what each one draws. Enabling a canvas puts
 * it in a list kept per engine and disabling takes it out; the static queries filter that list
 * with isDrawn and drawingCamera, then sort it. BuildDrawList turns one canvas's laid-out graphics
 * into screen items with their final colour and bounds.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UILayout.h"

namespace bl {
namespace {
// The enabled canvases of one engine.
struct CanvasList {
  explicit CanvasList(Engine&) {}
  // Plain pointers, not owners: OnDisable must remove a canvas before it goes away.
  std::vector<Canvas*> enabled;
  uint64_t nextOrder = 0;
};

// Null when no engine is current, so that the queries give empty lists and OnDisable has nothing
// to do.
CanvasList* List() {
  return Engine::HasCurrent() ? &Engine::Current().Extension<CanvasList>() : nullptr;
}

void SortBySortingOrder(std::vector<Canvas*>& v) {
  std::stable_sort(v.begin(), v.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // Equal sortingOrder falls back to the order of enabling, so a canvas that is switched off and
    // on again moves above its equals.
    return a->enableOrder() < b->enableOrder();
  });
}
}  // namespace

float Canvas::scaleFactor() const {
  // For a camera canvas this is the viewport, not the whole screen, so a canvas in half the screen
  // is scaled for that half.
  const UIRect rect = pixelRect();
  if (auto* s = gameObject()->GetComponent<CanvasScaler>()) return s->ScaleFor(rect.size());
  return 1.f;
}

Camera* Canvas::drawingCamera() const {
  if (renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
  return worldCamera.get();
}

UIRect Canvas::pixelRect() const {
  glm::vec2 screen(Screen::width(), Screen::height());
  if (Camera* cam = drawingCamera()) {
    // The viewport holds fractions of the screen: x and y the corner, z and w the size. On a 1000
    // x 500 screen, (0.5, 0, 0.5, 1) gives the rectangle from (500, 0) to (1000, 500).
    glm::vec2 at = screen * glm::vec2(cam->viewport.x, cam->viewport.y);
    return {at, at + screen * glm::vec2(cam->viewport.z, cam->viewport.w)};
  }
  return {{0.f, 0.f}, screen};
}

bool Canvas::isRootCanvas() const {
  // The walk starts at the parent, so another canvas on the same object does not count. A disabled
  // canvas above is passed over and leaves this one a root.
  for (GameObject* g = gameObject()->parent(); g; g = g->parent()) {
    for (auto* c : g->GetComponents<Canvas>()) {
      if (c->enabled()) return false;
    }
  }
  return true;
}

bool Canvas::isDrawn() const {
  if (!isActiveAndEnabled() || !isRootCanvas()) return false;
  if (renderMode == CanvasRenderMode::ScreenSpaceCamera && worldCamera.id().valid()) {
    // Drawn by its camera; a camera that is off draws nothing. A camera that is gone
    // leaves an overlay behind, as a canvas without a camera is.
    if (Camera* cam = worldCamera.get()) return cam->isActiveAndEnabled();
  }
  return true;
}

std::vector<UIDrawItem> Canvas::BuildDrawList() const {
  std::vector<UIDrawItem> out;
  if (!isActiveAndEnabled()) return out;
  std::vector<UIGraphicEntry> entries;
  UILayout::CollectGraphics(*this, entries);

  // The tint is kept apart from the graphic's own colour and multiplied in below, so the stored
  // colour never changes. If two selectables share a graphic, the later one found wins.
  std::unordered_map<const Graphic*, Color> tints;
  for (auto* s : gameObject()->GetComponentsInChildren<Selectable>()) {
    if (!s->enabled()) continue;
    if (Graphic* g = s->graphic()) tints[g] = s->tint();
  }

  out.reserve(entries.size());
  for (const auto& e : entries) {
    Color c = e.graphic->color;
    if (auto it = tints.find(e.graphic); it != tints.end()) {
      c = {c.r * it->second.r, c.g * it->second.g, c.b * it->second.b, c.a * it->second.a};
    }
    // Tested after tinting, so a tint with zero alpha also drops the widget.
    if (c.a <= 0.f || e.placement.degenerate()) continue;
    UIDrawItem item;
    item.graphic = e.graphic;
    item.toScreen = e.placement.toScreen;
    item.size = e.placement.size;
    item.corners = e.placement.corners();
    // The box starts at a real corner and grows over the others. Starting from zero would stretch
    // it to the screen's origin, and taking two corners would be wrong for a rotated widget.
    item.screenRect = {item.corners[0], item.corners[0]};
    for (auto& p : item.corners) {
      item.screenRect.min = glm::min(item.screenRect.min, p);
      item.screenRect.max = glm::max(item.screenRect.max, p);
    }
    item.color = c;
    // Called once the common fields are set, so the graphic can read them or replace them.
    e.graphic->FillDrawItem(item);
    out.push_back(std::move(item));
  }
  return out;
}

std::vector<Canvas*> Canvas::Overlays() {
  std::vector<Canvas*> out;
  if (auto* l = List()) {
    for (auto* c : l->enabled) {
      // A canvas whose camera is gone has no drawing camera and so lands here.
      if (c->isDrawn() && !c->drawingCamera()) out.push_back(c);
    }
  }
  SortBySortingOrder(out);
  return out;
}

std::vector<Canvas*> Canvas::ForCamera(const Camera& camera) {
  std::vector<Canvas*> out;
  if (auto* l = List()) {
    for (auto* c : l->enabled) {
      if (c->isDrawn() && c->drawingCamera() == &camera) out.push_back(c);
    }
  }
  SortBySortingOrder(out);
  return out;
}

std::vector<Canvas*> Canvas::DrawOrder() {
  std::vector<Canvas*> out;
  for (Camera* cam : Camera::AllEnabled()) {
    auto mine = ForCamera(*cam);
    out.insert(out.end(), mine.begin(), mine.end());
  }
  auto overlays = Overlays();
  out.insert(out.end(), overlays.begin(), overlays.end());
  return out;
}

void Canvas::OnEnable() {
  CanvasList& l = Engine::Current().Extension<CanvasList>();
  // Counting starts at 1, so an order of 0 means the canvas was never enabled.
  order_ = ++l.nextOrder;
  l.enabled.push_back(this);
  EventSystem::current();  // widgets need one to hear the pointer
}

void Canvas::OnDisable() {
  if (auto* l = List()) std::erase(l->enabled, this);
}

void Canvas::Reflect(Reflector& r) {
  r.field("renderMode", renderMode)
      .field("worldCamera", worldCamera)
      .field("sortingOrder", sortingOrder, Range::Between(-32768, 32767))
      .field("planeDistance", planeDistance, Range::Between(0, 100000));
}

}  // namespace bl
