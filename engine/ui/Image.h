#pragma once
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace bl {

// A picture (or a plain colour when it has no sprite). A Filled image shows only
// `fillAmount` of itself, which stays within 0 to 1 whatever is written to it: bars add to
// it freely and it stops at full.
class Image : public Graphic {
 public:
  Sprite sprite;
  ImageType type = ImageType::Simple;  // "imageType" in content
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  void FillDrawItem(UIDrawItem& item) const override;
  void Reflect(Reflector& r) override;
  // Adds "fillAmount" to the graphic's properties.
  bool GetProperty(std::string_view name, PropertyValue& out) const override;
  bool SetProperty(std::string_view name, const PropertyValue& value) override;

 private:
  float fillAmount_ = 1.f;
};

}  // namespace bl
