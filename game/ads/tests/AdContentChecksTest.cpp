#include <gtest/gtest.h>

#include <string>

#include "engine/testing/FieldCheckTable.h"
#include "game/modules/GameModules.h"

namespace bl::test {
namespace {

// Ad fields with a limit of their own: each out-of-range value is refused at load with
// one line naming the file, the object, the field, the value and the limit.
const FieldCase kCases[] = {
    OnThing("a banner off the screen", R"({"type": "AdmobAdsManager", "bannerPos": 7})",
     "field 'AdmobAdsManager.bannerPos': value 7 is out of range (limit: from 0 to 6)"),
    OnThing("a rectangle banner at a negative place",
     R"({"type": "AdmobAdsManager", "rectBannerPos": -1})",
     "field 'AdmobAdsManager.rectBannerPos': value -1 is out of range (limit: from 0 to 6)"),
    OnThing("a panel banner off the screen", R"({"type": "PanelAd", "adPosition": 12})",
     "field 'PanelAd.adPosition': value 12 is out of range (limit: from 0 to 6)"),
    OnThing("a small banner off the screen", R"({"type": "small_banner", "adPosition": 99})",
     "field 'small_banner.adPosition': value 99 is out of range (limit: from 0 to 6)"),
};

BL_FIELD_CHECK_TABLE(AdContentChecksTest, RegisterGameModules, kCases);

}  // namespace
}  // namespace bl::test
