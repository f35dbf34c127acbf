#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Ad fields with a limit of their own: each out-of-range value is refused at load with
// one line naming the file, the object, the field, the value and the limit.
struct BadField {
  const char* what;
  const char* component;  // one component object, JSON
  const char* message;
};

const BadField kCases[] = {
    {"a banner off the screen", R"({"type": "AdmobAdsManager", "bannerPos": 7})",
     "field 'AdmobAdsManager.bannerPos': 7 is out of range (limit: from 0 to 6)"},
    {"a rectangle banner at a negative place",
     R"({"type": "AdmobAdsManager", "rectBannerPos": -1})",
     "field 'AdmobAdsManager.rectBannerPos': -1 is out of range (limit: from 0 to 6)"},
    {"a panel banner off the screen", R"({"type": "PanelAd", "adPosition": 12})",
     "field 'PanelAd.adPosition': 12 is out of range (limit: from 0 to 6)"},
    {"a small banner off the screen", R"({"type": "small_banner", "adPosition": 99})",
     "field 'small_banner.adPosition': 99 is out of range (limit: from 0 to 6)"},
};

class AdContentChecksTest : public ::testing::TestWithParam<BadField> {
 protected:
  void SetUp() override {
    RegisterGameModules();
    Log::SetConsoleEnabled(false);
  }
  void TearDown() override { Log::SetConsoleEnabled(true); }
  Harness h;
};

TEST_P(AdContentChecksTest, IsRefusedWithOneLine) {
  const BadField& c = GetParam();
  const std::string scene =
      std::string(R"({"objects": [{"name": "Thing", "components": [)") + c.component + "]}]}";
  EXPECT_EQ(h.RefusalProblem(scene, std::string("bad.json: object 'Thing': ") + c.message), "")
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AdContentChecksTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadField>& i) { return Harness::CaseName(i.param.what); });

}  // namespace
}  // namespace bl::test
