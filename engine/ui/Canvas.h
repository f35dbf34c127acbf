#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIDrawList.h"

namespace bl {

enum class CanvasRenderMode : uint8_t {
  ScreenSpaceOverlay,  // over everything, after every camera
  ScreenSpaceCamera,   // drawn by `worldCamera`, planeDistance in front of it; 3D objects
                       // nearer than that stand in front of the widgets
};
BL_ENUM_NAMES(CanvasRenderMode, {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
              {"ScreenSpaceCamera", CanvasRenderMode::ScreenSpaceCamera});

// The root of a tree of widgets. It covers the whole screen (or its camera's viewport) and
// lays its children out in canvas units (see CanvasScaler and RectTransform). Widgets are
// drawn in hierarchy order, depth first: a parent under its children, later siblings on
// top. Canvases are drawn camera by camera (lowest depth first, each camera's canvases
// right after its 3D picture), then the overlays; within each group by sortingOrder.
// Only a root canvas draws: a canvas under another one is part of the outer tree.
//
// The renderer walks it like this:
//   for (Camera* cam : Camera::AllEnabled()) {
//     draw the 3D scene;
//     for (Canvas* c : Canvas::ForCamera(*cam)) draw(c->BuildDrawList());
//   }
//   for (Canvas* c : Canvas::Overlays()) draw(c->BuildDrawList());
class Canvas : public Behaviour {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // ScreenSpaceCamera: without one the canvas is an overlay
  int sortingOrder = 0;
  float planeDistance = 100.f;

  // Pixels per canvas unit (from a CanvasScaler on this object, else 1).
  float scaleFactor() const;
  // The camera that draws this canvas; null for an overlay.
  Camera* drawingCamera() const;
  // Where it lies on screen, in pixels: the screen, or its camera's viewport.
  UIRect pixelRect() const;
  // Its size in canvas units.
  glm::vec2 size() const { return pixelRect().size() / scaleFactor(); }
  // No enabled canvas above it.
  bool isRootCanvas() const;
  // Enabled, active, a root, and (for a camera canvas) its camera enabled.
  bool isDrawn() const;

  // Every visible widget of this canvas in draw order (bottom first). Widgets that show
  // nothing (disabled, fully transparent, or scaled to nothing) are left out.
  std::vector<UIDrawItem> BuildDrawList() const;

  // Drawn root canvases of the current engine, in the order they are drawn.
  static std::vector<Canvas*> DrawOrder();
  static std::vector<Canvas*> Overlays();
  static std::vector<Canvas*> ForCamera(const Camera& camera);

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

  uint64_t enableOrder() const { return order_; }

 private:
  uint64_t order_ = 0;
};

}  // namespace bl
