#pragma once
#include <array>
#include <vector>

#include <glm/glm.hpp>

namespace bl {

class Canvas;
class GameObject;
class Graphic;

// Where a widget lies on screen: widget units (origin at its bottom-left corner) map to
// pixels through `toScreen`.
struct UIPlacement {
  glm::mat3 toScreen{1.f};
  glm::vec2 size{0.f};

  // Zero-area placements (a panel scaled to 0) show nothing and take no pointer.
  bool degenerate() const;
  std::array<glm::vec2, 4> corners() const;  // bottom-left, bottom-right, top-right, top-left
  glm::vec2 ToScreen(glm::vec2 local) const;
  glm::vec2 ToLocal(glm::vec2 pixel) const;
  bool Contains(glm::vec2 pixel) const;
};

struct UIGraphicEntry {
  Graphic* graphic = nullptr;
  UIPlacement placement;
};

// Layout of widgets from their canvas down (see RectTransform for the rules).
struct UILayout {
  // The root canvas an object is drawn on (enabled, active), or null.
  static Canvas* RootCanvas(const GameObject& go);
  // The placement of an object under a canvas; false when it is on none.
  static bool Placement(const GameObject& go, UIPlacement& out);
  // Enabled graphics of active objects of a canvas, in draw order.
  static void CollectGraphics(const Canvas& canvas, std::vector<UIGraphicEntry>& out);
};

}  // namespace bl
