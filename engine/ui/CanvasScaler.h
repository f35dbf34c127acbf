#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Reflector.h"

namespace bl {

// How many screen pixels one canvas unit takes, on the canvas's object. Layout is written
// for the reference resolution; with ScaleWithScreenSize the canvas grows or shrinks with
// the screen, matching its width (0), its height (1) or a blend of the two (in log space,
// so a screen twice as wide and half as high gives 1 at 0.5). Without a scaler a canvas
// unit is one pixel.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.f;  // ConstantPixelSize
  glm::vec2 referenceResolution{1280.f, 720.f};
  float matchWidthOrHeight = 1.f;  // phones turn: holding the height keeps text readable

  float ScaleFor(glm::vec2 screenPixels) const;
  void Reflect(Reflector& r) override;
};

BL_ENUM_NAMES(CanvasScaler::ScaleMode,
              {"ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize},
              {"ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize});

}  // namespace bl
