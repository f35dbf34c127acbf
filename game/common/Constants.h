#pragma once
#include <string>

namespace bl {

// The advertising switches.
struct Constants {
  // Ad loads are skipped while "0"; banner shows only while "1".
  static inline std::string adsRemoteConfigStatus = "1";
  // True while an interstitial is on screen.
  static inline bool isAdPlaying = false;
  static inline bool isGamePaused = false;
  static inline bool showInterstitial = true;
};

}  // namespace bl
