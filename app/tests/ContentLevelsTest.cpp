#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/LevelCheck.h"
#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/modules/GameModules.h"
#include "packages/vehicle/VehicleSettings.h"

namespace bl::test {
namespace {

struct LevelCase {
  std::string mode;
  int level;  // zero-based
  int car;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.mode << " " << c.level + 1 << " car " << c.car; }

// Every level the shipped catalogue lists, read when the tests are listed.
std::vector<LevelCase> AllLevels() {
  std::ifstream f(std::string(BAYLINE_CONTENT_DIR) + "/modes.json");
  std::stringstream ss;
  ss << f.rdbuf();
  ModeCatalogue c;
  std::string error;
  std::vector<LevelCase> out;
  if (!ModeCatalogue::Parse(ss.str(), "modes.json", c, error)) return out;
  for (const Mode& m : c.modes()) {
    // Every garage car gets driven somewhere, so no model is left unproven.
    for (int i = 0; i < m.levelCount(); ++i) out.push_back({m.name, i, static_cast<int>(out.size()) % 12});
  }
  return out;
}

std::string CaseName(const ::testing::TestParamInfo<LevelCase>& info) {
  std::string m;
  for (char ch : info.param.mode) {
    if (std::isalnum(static_cast<unsigned char>(ch))) m += ch;
  }
  return m + "_" + std::to_string(info.param.level + 1) + "_car" + std::to_string(info.param.car);
}

class ContentLevelsTest : public ::testing::TestWithParam<LevelCase> {
 protected:
  void SetUp() override {
    RegisterGameModules();
    Log::SetConsoleEnabled(false);
    h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    VehicleSettings::steerWithWheel = VehicleSettings::steerWithTilt = false;
    ResetHandOverState();
  }
  Harness h;
};

// Opens the level as the menu would, lets the autopilot drive it from its start point
// along the route it carries, and expects the goal to end it as a player's arrival does.
TEST_P(ContentLevelsTest, AutopilotReachesTheGoalAndTheLevelIsCleared) {
  const LevelCase& c = GetParam();
  const Mode* mode = ModeCatalogue::Get().Find(c.mode);
  ASSERT_NE(mode, nullptr);
  LevelRun run = DriveLevel(h, *mode, c.level, c.car);
  EXPECT_TRUE(run.cleared) << run.problem;
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ContentLevelsTest, ::testing::ValuesIn(AllLevels()), CaseName);

}  // namespace
}  // namespace bl::test
