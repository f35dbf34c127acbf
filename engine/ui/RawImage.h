#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace bl {

// Shows the picture of a camera that draws into the target texture of this name (see
// Camera::targetTexture), e.g. the small collision view of the HUD.
class RawImage : public Graphic {
 public:
  std::string texture;
  glm::vec4 uvRect{0, 0, 1, 1};  // part of the texture shown: x, y, w, h

  void FillDrawItem(UIDrawItem& item) const override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
