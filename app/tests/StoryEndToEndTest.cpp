// The first play of a fresh installation: the lesson taught with real clicks, then a story
// level's opening cut-scene, both on the real executable under Xvfb.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/GameProcess.h"

namespace {
namespace fs = std::filesystem;
using bl::test::Png;
using bl::test::Quote;

// Centre of a control of the HUD's driving controls, in pixels from the top-left of a
// 640 x 360 window (the HUD is laid out for 1280 x 720 and scales with the height).
struct Spot {
  const char* name;
  int x, y;
};
constexpr Spot kTaught[] = {{"Left", 55, 305},        {"Right", 145, 305},
                            {"Brake", 505, 305},      {"Gear Button", 545, 165},
                            {"Accelerator", 585, 297}};

class StoryEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "bayline-story-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // A failed run leaves its pictures to look at.
    if (HasFailure()) {
      const fs::path keep = fs::temp_directory_path() / "bayline-story-shots";
      fs::create_directories(keep);
      for (auto& e : fs::directory_iterator(dir_)) {
        if (e.path().extension() == ".png") fs::copy_file(e.path(), keep / e.path().filename(), fs::copy_options::overwrite_existing);
      }
    }
    fs::remove_all(dir_);
  }

  bl::test::Result Run(const std::string& args) {
    return bl::test::RunGame("--data-dir " + Quote((dir_ / "data").string()) +
                                 " --seed 3 --fixed-step --fps 1000 --no-vsync --draw-every 30 --width 640 --height 360 " + args,
                             true, dir_ / "run.log");
  }
  std::string Shot(const std::string& name) const { return (dir_ / name).string(); }
  std::string Pref(const std::string& key) {
    auto r = bl::test::RunGame("prefs get " + key + " --data-dir " + Quote((dir_ / "data").string()), false,
                               dir_ / "prefs.log");
    return r.output.substr(0, r.output.find('\n'));
  }

  fs::path dir_;
};

bool Gold(std::array<int, 3> c) { return c[0] > 200 && c[1] > 130 && c[2] < 110; }
bool Black(std::array<int, 3> c) { return c[0] < 20 && c[1] < 20 && c[2] < 20; }
bool White(std::array<int, 3> c) { return c[0] > 215 && c[1] > 215 && c[2] > 215; }
// Whether any pixel of the box (from the top-left, ends included) is white.
bool AnyWhite(const Png& p, int x0, int y0, int x1, int y1) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (White(p.At(x, y))) return true;
    }
  }
  return false;
}

TEST_F(StoryEndToEnd, FirstPlayTeachesTheControlsThenAStoryOpensOnItsCutScene) {
  REQUIRE_XVFB();
  // Each press comes half a second after its step is offered (9 s, then every 4 s and a half).
  std::ofstream script(dir_ / "lesson.txt");
  for (int i = 0; i < 5; ++i) {
    script << 570 + i * 270 << " click " << kTaught[i].x << " " << kTaught[i].y << "\n";
  }
  script.close();
  auto lesson = Run("--mode Career --level 1 --frames 1900 --input-script " + Quote((dir_ / "lesson.txt").string()) +
                    " --screenshot-at 500:" + Quote(Shot("step0.png")) + " --screenshot-at 1830:" +
                    Quote(Shot("congrats.png")));
  ASSERT_EQ(lesson.code, 0) << lesson.output;
  EXPECT_EQ(Pref("Tut"), "1") << "taught once, for good";

  Png step0, congrats;
  ASSERT_TRUE(step0.Load(Shot("step0.png")));
  ASSERT_TRUE(congrats.Load(Shot("congrats.png")));
  EXPECT_TRUE(AnyWhite(step0, 40, 205, 70, 255)) << "the hand points at the first control";
  EXPECT_FALSE(AnyWhite(step0, 130, 290, 160, 320)) << "the next control waits its turn, icon and all";
  EXPECT_TRUE(Gold(congrats.At(280, 150))) << "the congratulation picture";

  // Level 7 opens on the phone shot, letterboxed, and hands over the controls after 15 s.
  auto story = Run("--mode Career --level 7 --frames 980 --screenshot-at 120:" + Quote(Shot("phone.png")) +
                   " --screenshot-at 400:" + Quote(Shot("walk.png")) + " --screenshot-at 975:" +
                   Quote(Shot("drive.png")));
  ASSERT_EQ(story.code, 0) << story.output;
  Png phone, walk, drive;
  ASSERT_TRUE(phone.Load(Shot("phone.png")));
  ASSERT_TRUE(walk.Load(Shot("walk.png")));
  ASSERT_TRUE(drive.Load(Shot("drive.png")));
  EXPECT_TRUE(Black(phone.At(320, 5)) && Black(phone.At(320, 355))) << "letterboxed";
  EXPECT_TRUE(Black(walk.At(320, 5)));
  EXPECT_FALSE(Black(drive.At(320, 5))) << "the drive is not letterboxed";
  EXPECT_NE(phone.At(320, 180), walk.At(320, 180)) << "the walk is another shot";
}

}  // namespace
