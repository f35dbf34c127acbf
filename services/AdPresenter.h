#pragma once
#include <cstdint>
#include <functional>

#include "services/AdSdk.h"

namespace bl {

// Puts the simulated network's ads on the screen and says what the player did with them.
// Every call, and every callback, is on the main thread.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;

  struct FullScreen {
    bool rewarded = false;
    int creative = 0;                      // which of the house ads
    double closeAfter = 5;                 // interstitial: seconds before it can be closed
    double videoSeconds = 15;              // rewarded: how long the video runs
    std::function<void()> onRewardEarned;  // the video ran to its end
    std::function<void()> onClosed;        // the player closed it (before the end: no reward)
  };
  virtual void ShowFullScreen(FullScreen ad) = 0;

  // Banners by the network's id for them; showing one that is on screen moves it.
  virtual void ShowBanner(uint64_t id, AdSize size, AdPosition position, int creative) = 0;
  virtual void HideBanner(uint64_t id) = 0;
};

}  // namespace bl
