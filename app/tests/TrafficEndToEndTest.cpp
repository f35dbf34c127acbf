// The junction fixture played in a window: the learner's car is held at a give-way line,
// the player confirms the panel with a real click, and the main-road traffic goes by.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "app/tests/GameProcess.h"

namespace {
namespace fs = std::filesystem;

using bl::test::Png;
using bl::test::Quote;

class TrafficEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "bayline-traffic-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }

  // An object's line of a state dump.
  static std::string Entry(const std::string& dump, const std::string& path) {
    auto at = dump.find("{\"path\":\"" + path + "\"");
    if (at == std::string::npos) return {};
    return dump.substr(at, dump.find('\n', at) - at);
  }
  static bool Active(const std::string& entry) {
    return entry.find("\"active\":true") != std::string::npos;
  }
  static std::array<float, 3> Position(const std::string& entry) {
    std::smatch m;
    static const std::regex re(R"("position":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])");
    if (!std::regex_search(entry, m, re)) return {0, 0, 0};
    return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
  }
  // Pixels of `png` in the box that pass `is`.
  template <class F>
  static int Count(const Png& png, int x0, int y0, int x1, int y1, F is) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += is(png.At(x, y));
    }
    return n;
  }

  fs::path dir_;
};

TEST_F(TrafficEndToEnd, GiveWayPanelConfirmedWithAClickLetsTheHeldCarOnPastTheTraffic) {
  REQUIRE_XVFB();
  // The car reaches the line about 19 s in (after waiting for green at the crossing); the
  // OK button sits at the top middle of the screen.
  const std::string script = In("click.txt");
  std::ofstream(script) << "# OK on the give-way panel\n1260 click 640 285\n";
  const std::string held = In("held.png"), passing = In("passing.png");
  const std::string before = In("before.json"), after = In("after.json"), end = In("end.json");
  bl::test::Result r = bl::test::RunGame(
      "--data-dir " + Quote(dir_.string()) + " --seed 7 --mute --fixed-step --no-vsync --fps 1000 --draw-every 30 " +
          "--scene fixtures/traffic --frames 1900 --input-script " + Quote(script) +
          " --screenshot-at 1250:" + Quote(held) + " --screenshot-at 1780:" + Quote(passing) +
          " --dump-state-at 1250:" + Quote(before) + " --dump-state-at 1320:" + Quote(after) +
          " --dump-state " + Quote(end),
      true, dir_ / "log.txt");
  ASSERT_EQ(r.code, 0) << r.output;

  // Held at the line with the reminder up, the traffic not yet sent.
  std::string state = bl::test::ReadFile(before);
  ASSERT_TRUE(Active(Entry(state, "HUD/Give Way Panel"))) << state;
  EXPECT_FALSE(Active(Entry(state, "Junction/Main Road Traffic")));
  const auto heldAt = Position(Entry(state, "Player Car"));
  EXPECT_NEAR(heldAt[2], 21.f, 1.f);
  Png png;
  ASSERT_TRUE(png.Load(held)) << r.output;
  auto panel = png.At(270, 300);
  EXPECT_LT(panel[0], 70);
  EXPECT_GT(panel[2], panel[0]) << "the dark blue panel";
  auto ok = png.At(560, 300);
  EXPECT_GT(ok[1], ok[0] + 60) << "the green OK button";
  EXPECT_GT(Count(png, 540, 350, 740, 480,
                  [](auto c) { return c[0] > 190 && c[1] > 160 && c[2] < 90; }),
            4000)
      << "the yellow car held below the panel";

  // The click closed the panel, sent the traffic and let the car go.
  state = bl::test::ReadFile(after);
  EXPECT_FALSE(Active(Entry(state, "HUD/Give Way Panel"))) << state;
  EXPECT_TRUE(Active(Entry(state, "Junction/Main Road Traffic")));

  // On the main road, a car of the traffic comes by in the other lane.
  ASSERT_TRUE(png.Load(passing));
  EXPECT_GT(Count(png, 380, 200, 640, 320,
                  [](auto c) { return c[0] > 140 && c[1] < 70 && c[2] < 80; }),
            800)
      << "the red traffic car ahead";
  state = bl::test::ReadFile(end);
  EXPECT_LT(Position(Entry(state, "Player Car"))[0], -15.f) << "drove on to the west";
}

}  // namespace
