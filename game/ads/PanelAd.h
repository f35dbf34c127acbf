#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"

namespace bl {

// Shows a banner while its panel is on screen, at its own position.
class PanelAd : public Behaviour {
 public:
  enum class Bannertype { SmallBanner = 0, BigBanner = 1 };
  Bannertype bannerType = Bannertype::SmallBanner;
  int adPosition =
      1;  // top 0, bottom 1, top-left 2, top-right 3, bottom-left 4, bottom-right 5, centre 6

  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;
};
BL_ENUM_NAMES(PanelAd::Bannertype, {"SmallBanner", PanelAd::Bannertype::SmallBanner},
              {"BigBanner", PanelAd::Bannertype::BigBanner});

}  // namespace bl
