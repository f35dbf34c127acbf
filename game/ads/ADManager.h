#pragma once
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/AdSdk.h"

namespace bl {

// A standalone top-left banner for scenes that want one without the ad manager. While two
// of them exist, each destroys its own object.
class ADManager : public Behaviour {
 public:
  static inline Ref<ADManager> instance;

  bool enableTestAds = false;
  std::string bannerTestId;
  std::string leftBannerId;
  std::shared_ptr<BannerView> Top_LeftbannerView;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(Reflector& r) override;

  void ShowBannerTop_Left();
  void HideBannerTop_Left();
};

}  // namespace bl
