#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace bl {

// Shows a banner when it starts and leaves it up.
class small_banner : public Behaviour {
 public:
  enum class Bannertype { SmallBanner = 0, BigBanner = 1 };
  Bannertype bannerType = Bannertype::SmallBanner;
  int adPosition = 1;  // as PanelAd's

  void Start() override;
  void Reflect(Reflector& r) override;
};
BL_ENUM_NAMES(small_banner::Bannertype, {"SmallBanner", small_banner::Bannertype::SmallBanner},
              {"BigBanner", small_banner::Bannertype::BigBanner});

}  // namespace bl
