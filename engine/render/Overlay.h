#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace bl {

class World;

// A rectangle on the screen in pixels, origin bottom-left (as pointer positions are).
struct ScreenRect {
  float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

struct OverlayItem {
  ScreenRect rect;
  std::string texture;  // a TextureLibrary name, or a camera's target texture
  int depth = 0;
  Color color = Color::White();  // tint; its alpha fades the picture
  uint64_t order = 0;            // call order within the frame
};

// Components that draw on the overlay every frame (a fade, a simulated ad) implement this:
// OnDrawOverlay is called once per frame in the render step, after the cameras, while the
// behaviour is enabled and its object active. It runs in headless runs too, so a fade
// advances the same with and without a window.
class OverlayClient {
 public:
  virtual ~OverlayClient() = default;
  virtual void OnDrawOverlay() = 0;
};

// The immediate-mode screen overlay: textures stretched over screen rectangles, drawn on
// top of every camera and canvas. Calls made during a frame are drawn in that frame's
// render step and then forgotten; lower depths are drawn above higher ones, and among
// equal depths a later call is drawn above an earlier one.
struct Overlay {
  static void DrawTexture(const ScreenRect& rect, std::string_view texture, int depth = 0,
                          Color tint = Color::White());
  // This frame's calls in drawing order (the first is drawn first, at the bottom).
  static std::vector<OverlayItem> Items();
  // The render step: calls every running OverlayClient of `world`, in enable order.
  static void RunPass(World& world);
};

}  // namespace bl
