// A player's first session in a real window under Xvfb: splash, main menu, garage, mode
// screen, level screen, the first "Career" level driven by the autopilot, "Next", then
// "Home" from the pause panel of level 2 back to the menu. Every button press is a mouse
// click that goes in through SDL at the pixel where the button is drawn.
//
// Where and when to click is read from headless runs of the same journey (the game is
// deterministic with a seed and fixed steps): each step waits for its button to stand
// still on screen, as a player's eye would, so layout and timing changes in the content
// move the clicks with them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/GameProcess.h"
#include "app/tests/Journey.h"

namespace {
namespace fs = std::filesystem;

using bl::test::Quote;
using bl::test::Result;

std::string Read(const fs::path& path) { return bl::test::ReadFile(path); }
Result RunOnce(const std::string& args, bool window, const fs::path& log) {
  return bl::test::RunGame(args, window, log);
}

using bl::test::FindWidget;
using bl::test::Green;
using bl::test::Widget;
using bl::test::Yellow;
using Png = bl::test::Picture;

class MenuEndToEnd : public bl::test::Journey {
 protected:
  std::string Common(const std::string& data) const override {
    // The ads have a journey of their own (AdsEndToEndTest): offline, none of them shows here.
    return "--data-dir " + Quote(In(data)) + " --seed 7 --fixed-step --mute --autodrive --offline ";
  }
};

TEST_F(MenuEndToEnd, PlayerGoesThroughTheMenuClearsALevelAndComesHome) {
  REQUIRE_XVFB();

  // The journey, step by step: each button is clicked once it stands still.
  struct Step {
    const char* name;
    const char* path;
    const char* gate;  // text the dump must hold (the right scene or level)
    int64_t within;    // frames to wait for it at most
  };
  const Step steps[] = {
      {"menu", "Canvas/MainMenu/Play", "\"scene\":\"Menu\"", 900},
      {"garage", "Canvas/Garage/Drive", "\"scene\":\"Menu\"", 300},
      {"modes", "Canvas/Modes/Career", "\"scene\":\"Menu\"", 300},
      {"levels", "Canvas/Levels/CareerGrid/Level 1/Button", "\"scene\":\"Menu\"", 300},
      // Loading, the intro, the drive to the bay and the cleared panel's count-up.
      {"cleared", "HUD/Level Cleared Panel/Window/Next", "\"path\":\"Levels/Level 1\",\"active\":true", 3000},
      {"level2", "HUD/Top Bar/Pause", "\"path\":\"Levels/Level 2\",\"active\":true", 900},
      {"paused", "HUD/Pause Panel/Window/Home", "\"path\":\"Levels/Level 2\",\"active\":true", 300},
      {"home", "Canvas/MainMenu/Play", "\"scene\":\"Menu\"", 900},
  };
  std::vector<int64_t> at;  // the frame each step settled at
  std::vector<Widget> widgets;
  std::vector<std::string> dumps;
  int64_t frame = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Widget w;
    std::string dump;
    int64_t settled = WaitFor(frame, s.within, s.path, s.gate, w, dump);
    ASSERT_NE(settled, 0);
    at.push_back(settled);
    widgets.push_back(w);
    dumps.push_back(dump);
    frame = settled + 3;
    if (&s != &steps[std::size(steps) - 1]) Click(settled + 2, w);
  }
  ASSERT_GT(at[0], 300);  // the splash holds the first seconds

  // The same journey in a window, with pictures of the screens on the way.
  const std::vector<std::pair<std::string, int64_t>> shots = {
      {"splash", 60},        {"menu", at[0]},   {"garage", at[1]},        {"levels", at[3]},
      {"cleared", at[4]},    {"paused", at[6]}, {"home", at[7]},
  };
  std::ofstream(In("journey.txt")) << script_.str();
  // Fixed steps keep it in step with the headless runs; no frame cap, so it takes what the
  // machine needs and no longer.
  std::string args = Common("data") + "--fps 1000 --no-vsync --draw-every 30 --input-script " + Quote(In("journey.txt")) + " --frames " +
                     std::to_string(at.back()) + " --dump-state " + Quote(In("end.json"));
  for (auto& [name, f] : shots) args += " --screenshot-at " + std::to_string(f) + ":" + Quote(In(name + ".png"));
  Result r;
  fs::remove_all(In("data"));
  r = RunOnce(args, true, In("window.log"));  // tries again itself if Xvfb did not start
  ASSERT_EQ(r.code, 0) << r.output << "\n" << script_.str();

  std::string end = Read(In("end.json"));
  EXPECT_NE(end.find("\"scene\":\"Menu\""), std::string::npos);
  EXPECT_TRUE(FindWidget(end, "Canvas/MainMenu").active);
  auto coins = end.find("{\"path\":\"Canvas/TopBar/Coins/Count\"");
  ASSERT_NE(coins, std::string::npos);
  EXPECT_NE(end.find("\"text\":\"100\"", coins), std::string::npos) << "the menu shows the coins earned";

  std::map<std::string, Png> png;
  for (auto& [name, f] : shots) {
    ASSERT_TRUE(png[name].Load(In(name + ".png"))) << name;
    EXPECT_EQ(png[name].w, 1280);
    EXPECT_EQ(png[name].h, 720);
    EXPECT_GT(png[name].Colours(), 40u) << name << " looks blank";
  }
  // The main menu's play button, at the start and again after coming home.
  EXPECT_GT(png["menu"].Share(widgets[0], Green), 0.4);
  EXPECT_GT(png["home"].Share(widgets[7], Green), 0.4);
  // The garage offers to drive the first car: the green button, not the yellow buy button.
  EXPECT_GT(png["garage"].Share(widgets[1], Green), 0.4);
  EXPECT_LT(png["garage"].Share(widgets[1], Yellow), 0.1);
  // The level grid: level 1 is open (a blue button), the nine after it are behind locks.
  {
    const Png& p = png["levels"];
    auto open = p.Mean(widgets[3]);
    EXPECT_GT(open[2], open[0] + 40) << "level 1 should show its blue button";
    for (int n = 2; n <= 10; ++n) {
      SCOPED_TRACE("level " + std::to_string(n));
      Widget lock = FindWidget(dumps[3], "Canvas/Levels/CareerGrid/Level " + std::to_string(n) + "/Lock");
      ASSERT_TRUE(lock.active);
      auto locked = p.Mean(lock);
      EXPECT_LT(locked[2], open[2] - 40) << "a locked level should not show a blue button";
    }
    Widget shine = FindWidget(dumps[3], "Canvas/Levels/CareerGrid/Level 1/Shine");
    EXPECT_TRUE(shine.active) << "the level to play next carries the shine";
  }
  // The cleared panel: its title in yellow and the green "Next" button.
  EXPECT_GT(png["cleared"].Share(widgets[4], Green), 0.4);
  EXPECT_GT(png["cleared"].Share(FindWidget(dumps[4], "HUD/Level Cleared Panel/Window/Title"), Yellow), 0.05);
  // Paused in level 2, the panel offers "Home".
  EXPECT_GT(png["paused"].Share(widgets[6], [](std::array<int, 3> c) { return c[2] > c[0] + 40; }), 0.4);

  // What was saved: level 1 done, its 100 coins.
  Result prefs = RunOnce("--data-dir " + Quote(In("data")) + " prefs list", false, In("prefs.log"));
  ASSERT_EQ(prefs.code, 0) << prefs.output;
  EXPECT_NE(prefs.output.find("DrivingLevelsUnlocked\t1\n"), std::string::npos) << prefs.output;
  EXPECT_NE(prefs.output.find("coins\t100\n"), std::string::npos) << prefs.output;

  // The analytics log, in order; coming home sends no second launch event.
  std::vector<std::string> events;
  std::istringstream log(Read(In("data/analytics.jsonl")));
  for (std::string line; std::getline(log, line);) {
    auto e = line.find("\"event\":\"");
    if (e != std::string::npos) events.push_back(line.substr(e + 9, line.find('"', e + 9) - e - 9));
  }
  const std::vector<std::string> want = {"Game is Launched", "Driving Mode Level Launched Num:  1",
                                         "Driving Mode Level Completed Num:  1", "Driving Mode Level Launched Num:  2"};
  EXPECT_EQ(events, want);
}

}  // namespace

namespace {

// A level chosen on the star grid with real clicks: the intro camera flies in, the start
// button lets the car go, the autopilot drives it to the bay, and back on the grid the
// level shows the stars it earned.
TEST_F(MenuEndToEnd, ALevelChosenOnTheStarGridFliesInAndComesBackWithItsStars) {
  REQUIRE_XVFB();
  struct Step {
    const char* name;
    const char* path;
    const char* gate;
    int64_t within;
    bool click;
  };
  const char* level1 = "\"path\":\"Levels/Level 1\",\"active\":true";
  const Step steps[] = {
      {"menu", "Canvas/MainMenu/Play", "\"scene\":\"Menu\"", 900, true},
      {"garage", "Canvas/Garage/Drive", "\"scene\":\"Menu\"", 300, true},
      {"modes", "Canvas/Modes/Star Levels", "\"scene\":\"Menu\"", 300, true},
      {"chooser", "Canvas/Chapters/One Touch", "\"scene\":\"Menu\"", 300, true},
      {"grid", "Canvas/Level Grid/One Touch/Page 1/Level 1", "\"scene\":\"Menu\"", 300, true},
      {"play", "Canvas/Level Grid/Play", "\"scene\":\"Menu\"", 300, true},
      // The level has loaded and the intro camera is flying.
      {"flight", "HUD/Top Bar/Pause", "\"path\":\"Intro Camera\",\"active\":true", 900, false},
      {"engine", "Intro HUD/Start Engine", level1, 900, true},
      {"cleared", "HUD/Level Cleared Panel/Window/Home", level1, 3000, true},
      {"home", "Canvas/MainMenu/Play", "\"scene\":\"Menu\"", 900, true},
      {"garage2", "Canvas/Garage/Drive", "\"scene\":\"Menu\"", 300, true},
      {"modes2", "Canvas/Modes/Star Levels", "\"scene\":\"Menu\"", 300, true},
      {"chooser2", "Canvas/Chapters/One Touch", "\"scene\":\"Menu\"", 300, true},
      {"stars", "Canvas/Level Grid/One Touch/Page 1/Level 1", "\"scene\":\"Menu\"", 300, false},
  };
  std::vector<int64_t> at;
  std::vector<Widget> widgets;
  std::vector<std::string> dumps;
  int64_t frame = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    Widget w;
    std::string dump;
    int64_t settled = WaitFor(frame, s.within, s.path, s.gate, w, dump);
    ASSERT_NE(settled, 0);
    at.push_back(settled);
    widgets.push_back(w);
    dumps.push_back(dump);
    frame = settled + 3;
    if (s.click) Click(settled + 2, w);
  }
  // The flight started at the level's own start point, high over the start.
  std::string flight = dumps[6];
  auto cam = flight.find("{\"path\":\"Intro Camera\"");
  ASSERT_NE(cam, std::string::npos);
  float x = 0, y = 0, z = 0;
  std::sscanf(flight.c_str() + flight.find("\"position\":[", cam) + 12, "%f,%f,%f", &x, &y, &z);
  EXPECT_GT(y, 4.f) << "still above the car";

  std::ofstream(In("grid.txt")) << script_.str();
  std::string args = Common("data") + "--fps 1000 --no-vsync --draw-every 30 --input-script " + Quote(In("grid.txt")) + " --frames " +
                     std::to_string(at.back()) + " --dump-state " + Quote(In("end.json")) + " --screenshot-at " +
                     std::to_string(at[6]) + ":" + Quote(In("flight.png")) + " --screenshot-at " +
                     std::to_string(at.back()) + ":" + Quote(In("stars.png"));
  fs::remove_all(In("data"));
  Result r = RunOnce(args, true, In("window.log"));
  ASSERT_EQ(r.code, 0) << r.output << "\n" << script_.str();

  Result prefs = RunOnce("--data-dir " + Quote(In("data")) + " prefs list", false, In("prefs.log"));
  ASSERT_EQ(prefs.code, 0) << prefs.output;
  auto key = prefs.output.find("OneTouchModeLevel0Stars\t");
  ASSERT_NE(key, std::string::npos) << prefs.output;
  const int stars = std::atoi(prefs.output.c_str() + key + 24);
  ASSERT_GE(stars, 1);
  ASSERT_LE(stars, 3);
  EXPECT_NE(prefs.output.find("OneTouchCompletedLevel\t1\n"), std::string::npos) << prefs.output;
  EXPECT_NE(prefs.output.find("Level31\t\"Clear\"\n"), std::string::npos) << prefs.output;

  std::string end = Read(In("end.json"));
  const std::string holder = "Canvas/Level Grid/One Touch/Page 1/Level 1/Stars/";
  for (int s = 1; s <= 3; ++s) {
    EXPECT_EQ(FindWidget(end, holder + std::to_string(s) + " Stars").active, s == stars) << s;
  }
  EXPECT_TRUE(FindWidget(end, "Canvas/Level Grid/One Touch/Page 1/Level 1/Passed").active);
  Png shot;
  ASSERT_TRUE(shot.Load(In("stars.png")));
  Widget star = FindWidget(end, holder + std::to_string(stars) + " Stars/Star 1");
  ASSERT_TRUE(star.active);
  auto gold = [](std::array<int, 3> c) { return c[0] > 180 && c[1] > 100 && c[2] < 90; };
  EXPECT_GT(shot.Share(star, gold), 0.2) << "a gold star on the level's button";
  Png sky;
  ASSERT_TRUE(sky.Load(In("flight.png")));
  EXPECT_GT(sky.Colours(), 40u) << "the flight shows the level";
}

}  // namespace
