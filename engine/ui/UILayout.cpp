/*
 * Works out where widgets lie on screen by multiplying 2D maps from the root canvas downwards.
 * Root places the canvas itself and Child derives a placement from its parent's; the lookup of one
 * object and the recursive collection both use that pair, so they agree on each rectangle. No
 * placement is kept between calls, so a result is stale once a transform or the screen changes.
 */
#include "engine/ui/UILayout.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace bl {
namespace {
// glm indexes columns first, so the offset is the third column and moves points whose third
// coordinate is 1.
glm::mat3 Translate(glm::vec2 t) {
  glm::mat3 m(1.f);
  m[2] = glm::vec3(t, 1.f);
  return m;
}

// The object's Transform seen from the front: its x/y offset, turn and scale as a 2D map
// (a turn about x or y squashes the widget as an orthographic view of it would).
glm::mat3 LocalAffine(const Transform& t) {
  glm::mat4 m = glm::translate(glm::mat4(1.f), t.localPosition()) *
                glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.f), t.localScale());
  glm::mat3 a(1.f);
  // Dropping the z row of the x and y axes is what squashes a widget turned about x or y.
  a[0] = glm::vec3(m[0][0], m[0][1], 0.f);
  a[1] = glm::vec3(m[1][0], m[1][1], 0.f);
  a[2] = glm::vec3(m[3][0], m[3][1], 1.f);
  return a;
}

// Placement of `go` inside a parent placed at `parent`.
UIPlacement Child(const GameObject& go, const UIPlacement& parent) {
  // Without a RectTransform the object takes its parent's whole size and turns about its centre.
  glm::vec2 size = parent.size;
  glm::vec2 pivot(0.5f);
  glm::vec2 pivotAt = parent.size * 0.5f;
  if (auto* rt = go.GetComponent<RectTransform>()) {
    size = rt->SizeIn(parent.size);
    pivot = rt->pivot;
    pivotAt = rt->PivotIn(parent.size);
  }
  UIPlacement p;
  p.size = size;
  // Read from right to left: the pivot goes to the origin, the Transform acts there, then the
  // pivot lands on its spot in the parent. With size 100 x 50 and pivot (0,1), local (0,50)
  // becomes (0,0) and ends at pivotAt.
  p.toScreen =
      parent.toScreen * Translate(pivotAt) * LocalAffine(go.transform()) * Translate(-pivot * size);
  return p;
}

UIPlacement Root(const Canvas& canvas) {
  UIRect px = canvas.pixelRect();
  float s = canvas.scaleFactor();
  UIPlacement p;
  p.size = px.size() / s;
  p.toScreen =
      Translate(px.min) * glm::mat3(glm::vec3(s, 0, 0), glm::vec3(0, s, 0), glm::vec3(0, 0, 1));
  return p;
}

// `place` is the placement of `go` itself. Parents come before children and earlier siblings
// before later ones, so later entries lie on top.
void Walk(GameObject& go, const UIPlacement& place, std::vector<UIGraphicEntry>& out) {
  for (auto& c : go.components()) {
    if (c->pendingDestroy()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) out.push_back({g, place});
  }
  for (GameObject* child : go.children()) {
    // Skipping here drops the whole subtree, not just this child.
    if (!child->activeSelf() || child->pendingDestroy()) continue;
    Walk(*child, Child(*child, place), out);
  }
}
}  // namespace

bool UIPlacement::degenerate() const {
  float det = toScreen[0][0] * toScreen[1][1] - toScreen[1][0] * toScreen[0][1];
  // The product is the area in pixels. The negated comparison also makes NaN count as degenerate.
  return !(std::fabs(det * size.x * size.y) > 1e-6f);
}

glm::vec2 UIPlacement::ToScreen(glm::vec2 local) const {
  return glm::vec2(toScreen * glm::vec3(local, 1.f));
}

glm::vec2 UIPlacement::ToLocal(glm::vec2 pixel) const {
  return glm::vec2(glm::inverse(toScreen) * glm::vec3(pixel, 1.f));
}

std::array<glm::vec2, 4> UIPlacement::corners() const {
  return {ToScreen({0, 0}), ToScreen({size.x, 0}), ToScreen(size), ToScreen({0, size.y})};
}

bool UIPlacement::Contains(glm::vec2 pixel) const {
  // Must come before ToLocal, which inverts a matrix that has no inverse when the scale is 0.
  if (degenerate()) return false;
  glm::vec2 l = ToLocal(pixel);
  // Negative sizes (sizeDelta shrinking past zero) cover nothing.
  return l.x >= 0.f && l.y >= 0.f && l.x <= size.x && l.y <= size.y;
}

Canvas* UILayout::RootCanvas(const GameObject& go) {
  if (!go.activeInHierarchy()) return nullptr;
  Canvas* root = nullptr;
  for (const GameObject* g = &go; g; g = g->parent()) {
    for (auto* c : g->GetComponents<Canvas>()) {
      // Overwritten while climbing, so the outermost enabled canvas wins over nested ones.
      if (c->enabled()) root = c;
    }
  }
  return root;
}

bool UILayout::Placement(const GameObject& go, UIPlacement& out) {
  Canvas* canvas = RootCanvas(go);
  if (!canvas) return false;
  std::vector<const GameObject*> chain;
  // Ends because the canvas is `go` or one of its ancestors. For the canvas itself the chain is
  // empty and Root is the answer.
  for (const GameObject* g = &go; g != canvas->gameObject(); g = g->parent()) chain.push_back(g);
  UIPlacement p = Root(*canvas);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = Child(**it, p);
  out = p;
  return true;
}

void UILayout::CollectGraphics(const Canvas& canvas, std::vector<UIGraphicEntry>& out) {
  if (!canvas.isActiveAndEnabled()) return;
  Walk(*canvas.gameObject(), Root(canvas), out);
}

}  // namespace bl
