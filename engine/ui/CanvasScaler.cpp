/*
 * Works out the pixels per canvas unit for a given screen size, either as a fixed factor or by
 * comparing the screen with the reference resolution.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace bl {

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
  // Kept above zero because Canvas::size divides by the result.
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return std::max(scaleFactor, 1e-4f);
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) {
    return 1.f;
  }
  float match = std::clamp(matchWidthOrHeight, 0.f, 1.f);
  float logW = std::log2(screen.x / referenceResolution.x);
  float logH = std::log2(screen.y / referenceResolution.y);
  // At 2560 x 720 against 1280 x 720 the logs are 1 and 0: a match of 0 gives 2, 1 gives 1, and
  // 0.5 gives about 1.41.
  return std::exp2(logW + (logH - logW) * match);
}

void CanvasScaler::Reflect(Reflector& r) {
  r.field("uiScaleMode", uiScaleMode)
      .field("scaleFactor", scaleFactor, Range::Above(0, 100))
      .field("referenceResolution", referenceResolution, Range::Above(0, 16384))
      .field("matchWidthOrHeight", matchWidthOrHeight, Range::Between(0, 1));
}

}  // namespace bl
