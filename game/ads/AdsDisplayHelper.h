#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class Text;
class TweenAnimation;

// The front door for ads, as the menu and the HUD call it: it checks the network, covers
// the screen with the loading overlay for 2 s and then asks the ad manager for the ad. It
// also owns the error pop-up. One per run, across scene loads; a later one destroys
// itself. Every operation returns at once; callers never learn whether an ad showed.
class AdsDisplayHelper : public Behaviour {
 public:
  static inline Ref<AdsDisplayHelper> instance;
  static constexpr double kOverlaySeconds = 2;
  static constexpr double kPopUpSeconds = 3;

  std::string loadingPanel;  // prefab of the loading overlay
  std::string errorPopUp;    // prefab of the error pop-up

  // The live copies, made at start.
  Ref<GameObject> loadingCanvas;
  Ref<GameObject> errorPopUpRef;
  Ref<Text> errorText;
  Ref<TweenAnimation> errorTextAnim;

  void Awake() override;
  void Start() override;
  void Reflect(Reflector& r) override;

  // An interstitial; with `isInterstitialOnly` false, followed by the rectangle banner.
  virtual void DisplayAd(bool isInterstitialOnly);
  virtual void DisplayBanner();
  virtual void HideRecBanner();
  virtual void DisplayRewardedAd();
  // The error pop-up for 3 s; a message that comes while one shows is dropped. The
  // caller starts it on itself.
  Routine PopUpError(std::string msg);

 private:
  Routine WaitAndDisplayAdInterstitalOnly();
  Routine WaitAndDisplayAdInterstitalAndBanner();
  Routine WaitAndDisplayAdRewardedAD();
  Routine Overlay();
};

}  // namespace bl
