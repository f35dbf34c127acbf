#pragma once
#include <string>

namespace bl {

class Reflector;

// One set of ad unit ids. The app id is for the SDK's set-up files; the code reads the
// other four (interstitial, small banner, medium rectangle, rewarded).
struct AdmobId {
  std::string ADMOB_APP_ID;
  std::string ADMOB_INTERTITIAL_AD_ID;
  std::string ADMOB_BANNER_AD_ID;
  std::string ADMOB_BIG_BANNER_AD_ID;
  std::string ADMOB_REWARDED_AD_ID;
  void Reflect(Reflector& r);
};

}  // namespace bl
