/*
 * Pins the names of the saved keys, the starting values of the hand-over statics and the limits of
 * the coin arithmetic. The hand-over state is static and outlives both scenes and tests, so the
 * tests that use it reset it before and after. Coins are checked first as plain sums and then
 * through the calls that store them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/common/Constants.h"
#include "game/common/HandOverState.h"
#include "game/common/ProgressKeys.h"

namespace bl {
namespace {

// Saved progress is found by these exact strings, so a changed prefix or a padded number would
// lose what players already have.
TEST(ProgressKeys, BuiltKeysJoinPrefixDecimalAndSuffix) {
  struct Case {
    std::string built, expected;
  } cases[] = {
      {keys::UnlockedCar(1), "UnlockedCar1"},
      {keys::UnlockedCar(11), "UnlockedCar11"},
      {keys::LevelStars(keys::BasicMode1Level, 0), "BasicMode1Level0Stars"},
      {keys::LevelStars(keys::DrivingModeLevel, 9), "DrivingModeLevel9Stars"},
      {keys::LevelStars(keys::OneTouchModeLevel, 10), "OneTouchModeLevel10Stars"},
      {keys::LevelClear(1), "Level1"},
      {keys::LevelClear(40), "Level40"},
  };
  for (auto& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(HandOverState, StartsAtProcessValuesAndAbsentIsNotEmpty) {
  ResetHandOverState();
  EXPECT_FALSE(MenuManagerStatics::modeLoaded.has_value());
  // An empty optional equals no value, not even an empty string, so code can tell no mode chosen
  // from a blank one.
  EXPECT_FALSE(MenuManagerStatics::modeLoaded == "");
  EXPECT_EQ(MenuManagerStatics::currentLevelNum, 0);
  EXPECT_EQ(MenuManagerStatics::currentCarNum, 0);
  EXPECT_FALSE(MenuManagerStatics::gameLaunched);
  EXPECT_EQ(GuiManagerStatics::levelcoins, 0);
  EXPECT_FALSE(LevelSelectionNewStatics::drivingModeStatus);
  EXPECT_EQ(Constants::adsRemoteConfigStatus, "1");
  EXPECT_FALSE(Constants::isAdPlaying);
  EXPECT_FALSE(Constants::isGamePaused);
  EXPECT_TRUE(Constants::showInterstitial);

  MenuManagerStatics::modeLoaded = "";
  EXPECT_TRUE(MenuManagerStatics::modeLoaded.has_value());
  EXPECT_TRUE(MenuManagerStatics::modeLoaded == "");
  ResetHandOverState();
}

TEST(HandOverState, SurvivesSceneLoads) {
  ResetHandOverState();
  Harness h;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "A"}]})", "First"));
  MenuManagerStatics::modeLoaded = "Advanced";
  MenuManagerStatics::currentLevelNum = 7;
  MenuManagerStatics::currentCarNum = 3;
  GuiManagerStatics::levelcoins = 800;
  ASSERT_TRUE(h.LoadSceneJson(R"({"objects": [{"name": "B"}]})", "Second"));
  // Two frames run in the new scene before the values are read, so a reset made by its first
  // updates would show as well.
  h.RunFrames(2);
  EXPECT_EQ(MenuManagerStatics::modeLoaded, "Advanced");
  EXPECT_EQ(MenuManagerStatics::currentLevelNum, 7);
  EXPECT_EQ(MenuManagerStatics::currentCarNum, 3);
  EXPECT_EQ(GuiManagerStatics::levelcoins, 800);
  ResetHandOverState();
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

// A sum past either end stops there: 2147483600 + 1000 gives 2147483647. The last row shows that
// the amount is cut to 32 bits before it is added: -(2^40) becomes -2147483648, and adding 5 gives
// -2147483643. Cutting only the final sum would give -2147483648. Negative totals are allowed, as
// 0 - 9500 shows.
TEST(CoinsPlus, StaysWithinThirtyTwoBits) {
  const struct {
    int32_t coins;
    int64_t amount;
    int32_t expect;
  } cases[] = {
      {100, 500, 600},
      {2147483600, 1000, 2147483647},
      {2147483647, 1, 2147483647},
      {0, -9500, -9500},
      {-2147483647, -100, -2147483648},
      {5, int64_t{1} << 40, 2147483647},
      {5, -(int64_t{1} << 40), -2147483643},
  };
  for (auto& c : cases) EXPECT_EQ(CoinsPlus(c.coins, c.amount), c.expect) << c.coins << " + " << c.amount;
}

// Each way the game pays coins, from a nearly full purse: it fills and stays full.
TEST(CoinsPlus, EveryPaymentStopsAtAFullPurse) {
  Harness h;
  const struct {
    const char* what;
    std::function<void()> pay;
  } payers[] = {
      {"AddCoins", [] { AddCoins(150); }},
      {"a cleared level", [] { RecordLevelCleared("AdvancedLevelsUnlocked", 20, 2000); }},
  };
  for (const auto& p : payers) {
    // Filled afresh for each payer, as the one before leaves the purse full. Only 47 coins fit,
    // fewer than either payment.
    PlayerPrefs::SetInt(keys::coins, 2147483600);
    p.pay();
    EXPECT_EQ(PlayerPrefs::GetInt(keys::coins), 2147483647) << p.what;
  }
}

}  // namespace
}  // namespace bl
