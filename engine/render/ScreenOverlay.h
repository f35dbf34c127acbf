#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/render/Overlay.h"

namespace bl {

// Draws one texture on the screen overlay every frame while enabled: a splash, a vignette,
// a letterbox. `rect` is in fractions of the screen (x, y, width, height from the
// bottom-left), so it covers the same part of any window.
class ScreenOverlay : public Behaviour, public OverlayClient {
 public:
  std::string texture = "white";
  Color color = Color::White();
  glm::vec4 rect{0.f, 0.f, 1.f, 1.f};
  int depth = 0;

  void OnDrawOverlay() override;
  void Reflect(Reflector& r) override;
  // "color", "alpha".
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;
};

}  // namespace bl
