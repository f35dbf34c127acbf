// The guidance as a player sees it: the real executable under Xvfb draws the direction arrow
// over the car, the bobbing arrow over the goal and the path line between them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/tests/GameProcess.h"

namespace {
namespace fs = std::filesystem;
using bl::test::Png;
using bl::test::Quote;

int Count(const Png& png, int x0, int y0, int x1, int y1,
          const std::function<bool(std::array<int, 3>)>& is) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += is(png.At(x, y));
  }
  return n;
}

bool Yellow(std::array<int, 3> c) { return c[0] > 200 && c[1] > 150 && c[2] < 150; }
bool Green(std::array<int, 3> c) { return c[1] > 200 && c[0] < 120 && c[2] < 200; }

// The fixture: the car on a road facing +z, its goal 22 m ahead and 8 m to the right on a
// concrete patch, and the three guides of a level.
TEST(GuidanceEndToEnd, ArrowsAndPathLineShowWhereTheyPointInTheirColours) {
  REQUIRE_XVFB();
  fs::path dir = fs::temp_directory_path() / ("bayline-guidance-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string shot = (dir / "guidance.png").string();
  auto r = bl::test::RunGame("--data-dir " + Quote(dir.string()) +
                                 " --seed 7 --scene fixtures/guidance --frames 90 --fixed-step"
                                 " --screenshot " +
                                 Quote(shot),
                             true, dir / "log.txt");
  ASSERT_EQ(r.code, 0) << r.output;
  Png png;
  ASSERT_TRUE(png.Load(shot)) << r.output;
  ASSERT_EQ(png.w, 1280);

  // Over the car's roof, turned right towards the goal: a big yellow arrow.
  EXPECT_GT(Count(png, 590, 220, 690, 320, Yellow), 2500);
  // From the car's front out to the right across the road: the yellow chevrons of the line.
  EXPECT_GT(Count(png, 700, 240, 800, 345, Yellow), 150);
  // Over the goal on the right, near the horizon: the green destination arrow.
  EXPECT_GT(Count(png, 790, 130, 840, 190, Green), 300);
  // And none of it on the other side of the road, where nothing points.
  EXPECT_EQ(Count(png, 420, 230, 560, 340, Yellow), 0);
  EXPECT_EQ(Count(png, 420, 130, 560, 190, Green), 0);
  fs::remove_all(dir);
}

}  // namespace
