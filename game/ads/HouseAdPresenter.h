#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "services/AdPresenter.h"

namespace bl {

class Image;
class Text;

// The game's own house ads, drawn for the simulated ad network on two canvases above
// everything else (banners, then full-screen ads over them): the interstitial with its
// close button after a few seconds, the rewarded video with its progress and a close that
// forfeits the reward before the end, and banners at the seven screen positions. The
// canvases live across scene loads; they are made in the running engine on first use.
class HouseAdPresenter final : public AdPresenter {
 public:
  ~HouseAdPresenter() override;
  void ShowFullScreen(FullScreen ad) override;
  void ShowBanner(uint64_t id, AdSize size, AdPosition position, int creative) override;
  void HideBanner(uint64_t id) override;

  // Banner sizes in canvas units of the 1280 x 720 reference.
  static constexpr float kBannerWidth = 480, kBannerHeight = 75;
  static constexpr float kRectWidth = 300, kRectHeight = 250;

 private:
  GameObject* CanvasFor(Ref<GameObject>& slot, const char* name, int order);

  Ref<GameObject> banners_;
  Ref<GameObject> fullScreen_;
  std::map<uint64_t, Ref<GameObject>> bannerViews_;
};

// One full-screen house ad on screen: counts down real time (a paused game does not
// stop an ad), raises the reward when the video has run and closes on its button. While it
// is up the game is paused, as a phone pauses an app under a full-screen ad, and it resumes
// when the ad closes (or is gone by any other way).
class HouseAdView final : public Behaviour {
 public:
  AdPresenter::FullScreen ad;
  Ref<GameObject> closeButton;
  Ref<Text> countdown;
  Ref<Image> progress;
  Ref<Text> status;
  Ref<GameObject> picture;  // the moving part of the "video"

  double elapsed() const { return elapsed_; }
  bool rewardEarned() const { return earned_; }
  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  bool runsWhileGamePaused() const override { return true; }
  // Brings the countdown, the progress and the close button up to date.
  void Refresh();
  void Close();

 private:
  double elapsed_ = 0;
  bool earned_ = false;
  bool closed_ = false;
  bool pausing_ = false;
  void Resume();
};

}  // namespace bl
