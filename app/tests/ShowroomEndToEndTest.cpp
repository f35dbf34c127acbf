// The showroom in a real window under Xvfb: the player drags the garage car round with the
// mouse, dresses it on the customisation screen, starts the first "Career" level and sees
// the loading panel's tyre and bar, then the car driven as it was dressed. Clicks go in
// through SDL at the pixels where the buttons are drawn, read from a headless run of the
// same script (the game is deterministic with a seed and fixed steps).
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/Journey.h"

namespace {
namespace fs = std::filesystem;
using bl::test::Quote;
using bl::test::Result;

// An object of a state dump: active flag, rectangle (widgets, pixels from the top-left) and
// rotation (Euler degrees).
struct Entry {
  bool found = false, active = false;
  float x = 0, y = 0, w = 0, h = 0;
  float rot[3] = {0, 0, 0};
  int cx() const { return static_cast<int>(std::lround(x + w / 2)); }
  int cy() const { return static_cast<int>(std::lround(y + h / 2)); }
};

Entry Find(const std::string& dump, const std::string& path) {
  Entry out;
  auto at = dump.find("{\"path\":\"" + path + "\",");
  if (at == std::string::npos) return out;
  const std::string line = dump.substr(at, dump.find('\n', at) - at);
  out.found = true;
  out.active = line.find("\"active\":true") != std::string::npos;
  if (auto r = line.find("\"rect\":["); r != std::string::npos) {
    std::sscanf(line.c_str() + r + 8, "%f,%f,%f,%f", &out.x, &out.y, &out.w, &out.h);
  }
  if (auto r = line.find("\"rotation\":["); r != std::string::npos) {
    std::sscanf(line.c_str() + r + 12, "%f,%f,%f", &out.rot[0], &out.rot[1], &out.rot[2]);
  }
  return out;
}

// Whether any active object whose path ends with `tail` is in the dump.
bool ActiveSomewhere(const std::string& dump, const std::string& tail) {
  for (auto at = dump.find(tail + "\",\"active\":true"); at != std::string::npos;
       at = dump.find(tail + "\",\"active\":true", at + 1)) {
    return true;
  }
  return false;
}

class ShowroomEndToEnd : public bl::test::Journey {
 protected:
  std::string Common(const std::string& data) const override {
    // Offline: the ads' overlay would cover the loading panel this journey looks at.
    return "--scene Menu --data-dir " + Quote(In(data)) + " --seed 7 --fixed-step --mute --offline ";
  }
  // Clicks the middle of the widget at `path` on `frame`, where the headless run shows it.
  void Click(int64_t frame, const std::string& path) {
    Entry e = Find(StateAt(frame - 1), path);
    ASSERT_TRUE(e.found && e.active && e.w > 20) << path << " is not on screen at frame " << frame;
    Append(std::to_string(frame) + " click " + std::to_string(e.cx()) + " " + std::to_string(e.cy()) + "\n");
  }
};

TEST_F(ShowroomEndToEnd, DragTheCarRoundDressItAndDriveItDressed) {
  REQUIRE_XVFB();
  const std::string custom = "Canvas/Customise/Options/";
  Click(40, "Canvas/MainMenu/Play");
  // A sideways drag over the car on the turntable, with the mouse held down.
  std::string drag = "100 down 500 420\n";
  for (int i = 1; i <= 20; ++i) drag += std::to_string(100 + i) + " move " + std::to_string(500 + 12 * i) + " 420\n";
  Append(drag + "122 up 740 420\n");
  ASSERT_NO_FATAL_FAILURE(Click(160, "Canvas/Garage/Customise"));
  ASSERT_NO_FATAL_FAILURE(Click(230, custom + "Spoiler/GT"));
  ASSERT_NO_FATAL_FAILURE(Click(240, custom + "Sign/L Plates"));
  ASSERT_NO_FATAL_FAILURE(Click(250, custom + "Colour/Paint 3"));
  ASSERT_NO_FATAL_FAILURE(Click(260, custom + "Rims/Gold"));
  ASSERT_NO_FATAL_FAILURE(Click(300, "Canvas/Customise/Done"));
  ASSERT_NO_FATAL_FAILURE(Click(360, "Canvas/Garage/Drive"));
  ASSERT_NO_FATAL_FAILURE(Click(420, "Canvas/Modes/Career"));
  ASSERT_NO_FATAL_FAILURE(Click(480, "Canvas/Levels/CareerGrid/Level 1/Button"));
  constexpr int64_t kLoading = 520, kLevel = 800;  // loading: two thirds into a fill

  // The journey in a window, with the state and a picture at the moments that matter.
  std::ofstream(In("journey.txt")) << script_.str();
  std::string args = Common("data") + "--fps 1000 --no-vsync --draw-every 30 --input-script " + Quote(In("journey.txt")) + " --frames " +
                     std::to_string(kLevel);
  for (int64_t f : {int64_t(95), int64_t(150), int64_t(299), kLoading, kLevel}) {
    args += " --dump-state-at " + std::to_string(f) + ":" + Quote(In("at" + std::to_string(f) + ".json"));
  }
  args += " --screenshot-at " + std::to_string(kLoading) + ":" + Quote(In("loading.png"));
  args += " --screenshot-at " + std::to_string(kLevel) + ":" + Quote(In("level.png"));
  Result r = bl::test::RunGame(args, true, In("window.log"));
  ASSERT_EQ(r.code, 0) << r.output << "\n" << script_.str();
  auto at = [&](int64_t f) { return bl::test::ReadFile(In("at" + std::to_string(f) + ".json")); };

  // The drag turned the turntable; nothing else did.
  const float before = Find(at(95), "Showroom/Turntable").rot[1];
  const float after = Find(at(150), "Showroom/Turntable").rot[1];
  EXPECT_GT(std::abs(std::remainder(after - before, 360.f)), 10.f) << before << " -> " << after;

  // Dressed on the customisation screen: one part of each kind.
  const std::string car = "Showroom/Turntable/Car 0/Model/";
  const std::string menu = at(299);
  for (const char* part : {"Body/Spoilers/Spoiler 3 GT Wing", "Body/Signs/Sign 1 L Plates", "Body/Body Paint 3", "Rim Sets/Rims 3",
                           "Wheel FL/Rim 3"}) {
    EXPECT_TRUE(Find(menu, car + part).active) << part;
  }
  for (const char* part : {"Body/Spoilers/Spoiler 0 Stock", "Body/Body Paint 1", "Wheel FL/Rim 0"}) {
    EXPECT_FALSE(Find(menu, car + part).active) << part;
  }

  // Loading: the panel with its spinning tyre, a hint and the bar on its way.
  const std::string loading = at(kLoading);
  ASSERT_NE(loading.find("\"scene\":\"Menu\""), std::string::npos) << "still waiting for the level";
  Entry tyre = Find(loading, "Canvas/Loading/Tyre");
  Entry bar = Find(loading, "Canvas/Loading/Bar");
  ASSERT_TRUE(tyre.active && bar.active);
  bl::test::Png shot;
  ASSERT_TRUE(shot.Load(In("loading.png")));
  auto share = [&](const Entry& e, const std::function<bool(std::array<int, 3>)>& test) {
    int hit = 0, all = 0;
    for (int y = std::max(0, int(e.y)); y < std::min(shot.h, int(e.y + e.h)); ++y) {
      for (int x = std::max(0, int(e.x)); x < std::min(shot.w, int(e.x + e.w)); ++x, ++all) hit += test(shot.At(x, y));
    }
    return all ? double(hit) / all : 0.0;
  };
  auto dark = [](std::array<int, 3> c) { return c[0] < 60 && c[1] < 60 && c[2] < 60; };
  auto grey = [](std::array<int, 3> c) { return std::abs(c[0] - c[2]) < 16 && c[0] > 120; };
  auto yellow = [](std::array<int, 3> c) { return c[0] > 180 && c[1] > 150 && c[2] < 120; };
  EXPECT_GT(share(tyre, dark), 0.15) << "the tyre";
  EXPECT_GT(share(tyre, grey), 0.05) << "its rim";
  EXPECT_GT(share(bar, yellow), 0.05) << "the bar fills";

  // In the level, the car driven is the one dressed.
  const std::string level = at(kLevel);
  ASSERT_NE(level.find("\"scene\":\"Career\""), std::string::npos);
  for (const char* part : {"Body/Spoilers/Spoiler 3 GT Wing", "Body/Signs/Sign 1 L Plates", "Body/Body Paint 3", "Wheel FL/Rim 3"}) {
    EXPECT_TRUE(ActiveSomewhere(level, std::string("Car0/") + part)) << part;
  }
  ASSERT_TRUE(shot.Load(In("level.png")));
  Entry carOnScreen;
  carOnScreen.x = 540;
  carOnScreen.y = 330;
  carOnScreen.w = 200;
  carOnScreen.h = 150;
  EXPECT_GT(share(carOnScreen, dark), 0.2) << "the car wears its black paint";
  EXPECT_LT(share(carOnScreen, yellow), 0.05) << "not its own yellow";

  // Kept for the next run.
  Result prefs = bl::test::RunGame("--data-dir " + Quote(In("data")) + " prefs list", false, In("prefs.log"));
  for (const char* kv : {"CarSpoiler0\t3\n", "CarSign0\t1\n", "CarColor0\t2\n", "CarRim0\t3\n"}) {
    EXPECT_NE(prefs.output.find(kv), std::string::npos) << prefs.output;
  }
}

}  // namespace
