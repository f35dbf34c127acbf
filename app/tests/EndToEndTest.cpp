// Starts the real executable: under Xvfb for windowed runs, plain for headless ones.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/tests/GameProcess.h"

namespace {
namespace fs = std::filesystem;

using bl::test::Png;
using bl::test::Quote;
using bl::test::Result;

Result RunBayline(const std::string& args, bool window) {
  static int n = 0;
  fs::path log = fs::temp_directory_path() /
                 ("bayline-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++n));
  return bl::test::RunGame(args, window, log);
}

class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "bayline-e2e-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string In(const std::string& name) const { return (dir_ / name).string(); }
  std::string Common() const { return "--data-dir " + Quote(dir_.string()) + " --seed 7 "; }

  static std::string Read(const std::string& path) { return bl::test::ReadFile(path); }
  // The component entry of an object in a state dump ("" when absent).
  static std::string ObjectEntry(const std::string& dump, const std::string& path) {
    auto at = dump.find("{\"path\":\"" + path + "\"");
    if (at == std::string::npos) return {};
    return dump.substr(at, dump.find('\n', at) - at);
  }

  fs::path dir_;
};

::testing::AssertionResult Near(std::array<int, 3> got, std::array<int, 3> want,
                                int tolerance = 12) {
  for (int c = 0; c < 3; ++c) {
    if (std::abs(got[c] - want[c]) > tolerance) {
      return ::testing::AssertionFailure()
             << "got (" << got[0] << ", " << got[1] << ", " << got[2] << "), want (" << want[0]
             << ", " << want[1] << ", " << want[2] << ")";
    }
  }
  return ::testing::AssertionSuccess();
}

// The fixture draws lit meshes under a sun with shadows, a title in DejaVu Sans on a
// panel, a bar filled halfway (red over blue) and a magenta overlay in the corner.
TEST_F(EndToEnd, ScreenshotShowsTheSceneTheWidgetsAndTheOverlay) {
  REQUIRE_XVFB();
  std::string shot = In("render.png");
  Result r =
      RunBayline(Common() + "--scene fixtures/render --frames 3 --screenshot " + Quote(shot), true);
  ASSERT_EQ(r.code, 0) << r.output;
  Png png;
  ASSERT_TRUE(png.Load(shot)) << r.output;
  ASSERT_EQ(png.w, 1280);
  ASSERT_EQ(png.h, 720);

  // Not blank: a real picture has many colours.
  std::set<int> colours;
  for (size_t i = 0; i + 2 < png.px.size(); i += 3 * 97)
    colours.insert(png.px[i] << 16 | png.px[i + 1] << 8 | png.px[i + 2]);
  EXPECT_GT(colours.size(), 500u);

  EXPECT_TRUE(Near(png.At(540, 60), {255, 0, 0}));          // the filled half of the bar
  EXPECT_TRUE(Near(png.At(740, 60), {0, 0, 255}));          // the empty half
  EXPECT_TRUE(Near(png.At(1200, 680), {255, 0, 255}));      // the overlay, over everything
  EXPECT_TRUE(Near(png.At(40, 110), {255, 255, 255}, 30));  // the title panel

  // The title's letters: dark pixels inside the panel, and none outside the glyph box.
  int dark = 0;
  for (int y = 40; y < 100; ++y) {
    for (int x = 80; x < 320; ++x) {
      auto c = png.At(x, y);
      dark += c[0] < 60 && c[1] < 60 && c[2] < 60;
    }
  }
  EXPECT_GT(dark, 2000);
  EXPECT_LT(dark, 12000);

  auto sky = png.At(640, 130);
  EXPECT_GT(sky[2], sky[0]);  // blue above the horizon
  auto grass = png.At(1000, 560);
  EXPECT_GT(grass[1], grass[0] + 30);  // green ground
  auto box = png.At(640, 420);
  EXPECT_GT(box[0], box[1] + 100);  // the red box in the middle
  // Its shadow falls on the grass behind it (away from the sun): darker than open grass.
  auto shade = png.At(720, 430), open = png.At(1000, 430);
  EXPECT_LT(shade[1] + 25, open[1]);
}

TEST_F(EndToEnd, ClickOnAButtonRunsItsOperations) {
  REQUIRE_XVFB();
  std::string script = In("click.txt"), dump = In("state.json"), idle = In("idle.json");
  std::ofstream(script) << "# the GO button sits in the middle of the screen\n10 click 640 360\n";
  Result r = RunBayline(Common() + "--scene fixtures/click --frames 30 --input-script " +
                            Quote(script) + " --dump-state " + Quote(dump),
                        true);
  ASSERT_EQ(r.code, 0) << r.output;
  std::string state = Read(dump);
  EXPECT_NE(ObjectEntry(state, "Sparks").find("\"particles\":25"), std::string::npos) << state;
  EXPECT_NE(state.find("{\"clip\":\"button_click\",\"source\":\"Clicker\""), std::string::npos)
      << state;

  // A click beside the button does nothing.
  std::ofstream(script) << "10 click 100 100\n";
  r = RunBayline(Common() + "--scene fixtures/click --frames 30 --input-script " + Quote(script) +
                     " --dump-state " + Quote(idle),
                 true);
  ASSERT_EQ(r.code, 0) << r.output;
  state = Read(idle);
  EXPECT_NE(ObjectEntry(state, "Sparks").find("\"particles\":0"), std::string::npos) << state;
  EXPECT_EQ(state.find("button_click"), std::string::npos);
}

// The window, the renderer, SDL input and the sound device change nothing in the game: the
// same scene, seed and input give the same state after the same frames, whether every
// frame is drawn or one in seven, and whether the script is a file or comes on standard
// input as a test writes it.
TEST_F(EndToEnd, HeadlessAndWindowedRunsEndInTheSameState) {
  REQUIRE_XVFB();
  std::string script = In("input.txt"), a = In("headless.json"), b = In("windowed.json"), c = In("sparse.json");
  const std::string steps = "20 click 640 360\n40 down 600 360\n45 move 700 380\n50 up 700 380\n60 key Escape\n";
  std::ofstream(script) << steps;
  std::string args = Common() + "--scene fixtures/click --frames 90 ";
  Result h = RunBayline(args + "--input-script " + Quote(script) + " --headless --dump-state " + Quote(a), false);
  ASSERT_EQ(h.code, 0) << h.output;
  Result w = RunBayline(args + "--input-script " + Quote(script) + " --fixed-step --dump-state " + Quote(b), true);
  ASSERT_EQ(w.code, 0) << w.output;
  Result sparse = RunBayline(args + "--input-script " + Quote(script) + " --fixed-step --draw-every 7 --dump-state " + Quote(c), true);
  ASSERT_EQ(sparse.code, 0) << sparse.output;
  std::string headless = Read(a), windowed = Read(b);
  EXPECT_NE(headless.find("\"frame\":90"), std::string::npos);
  std::string spinner = ObjectEntry(headless, "Spinner");
  ASSERT_FALSE(spinner.empty());
  EXPECT_EQ(spinner.find("\"rotation\":[-0,0,0]"), std::string::npos) << spinner;  // it has turned
  EXPECT_EQ(headless, windowed);
  EXPECT_EQ(headless, Read(c));

  // The same steps on standard input, with a dump asked for after the last frame.
  std::ofstream(In("stream.txt")) << steps << "90 dump\n";
  Result streamed = RunBayline(args + "--headless --input-script - <" + Quote(In("stream.txt")), false);
  ASSERT_EQ(streamed.code, 0) << streamed.output;
  EXPECT_EQ(streamed.output, "dump 90 " + std::to_string(headless.size()) + "\n" + headless);
}

TEST_F(EndToEnd, CommandLineMistakesGiveOneLineAndStatusTwo) {
  struct Case {
    std::string args;
    std::string says;
  };
  const Case cases[] = {
      {"--frames abc", "--frames expects a whole number"},
      {"--frames", "--frames needs a value"},
      {"--bogus", "unknown option '--bogus'"},
      {"--headless --screenshot x.png", "--screenshot needs a window"},
      {"--screenshot shot.jpg", "--screenshot must name a .png file"},
      {"--seconds -1", "--seconds expects a number of seconds above 0"},
      {"--width 10", "--width expects a whole number from 320"},
      {"--mute=yes", "--mute takes no value"},
      {"--headless --scene no_such_scene", "no scene named 'no_such_scene'"},
      {"--headless --scene ../../etc/passwd", "--scene takes a name under content/scenes"},
      {"--input-script /no/such/file --headless", "--input-script cannot read '/no/such/file'"},
      {"--headless --scene " + std::string(255, 'a'), "a name of 255 bytes is too long (limit 200)"},
      {"--headless --input-script /dev/zero", "--input-script '/dev/zero' is not a regular file"},
      {"--headless --input-script /tmp", "--input-script '/tmp' is not a regular file"},
      {"--headless --seconds 0x10", "--seconds expects a number of seconds above 0 and up to 10000000, not '0x10'"},
      {"--headless --data-dir= --frames 1", "--data-dir needs a non-empty value"},
      {"--data-dir= prefs list", "bayline prefs: --data-dir needs a non-empty value (see bayline prefs --help)"},
      {"prefs get", "bayline prefs: get needs one KEY (see bayline prefs --help)"},
      {"--headless --frames 9223372036854775807", "--frames expects a whole number from 1 to 1000000000"},
      {"--headless --draw-every 5", "--draw-every needs a window"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    // The prefs tool takes only --data-dir before its command.
    const bool prefs = c.args.find("prefs") != std::string::npos;
    Result r = RunBayline((prefs ? std::string() : Common()) + c.args, false);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  }
}

TEST_F(EndToEnd, HelpListsEveryOption) {
  Result r = RunBayline("--help", false);
  EXPECT_EQ(r.code, 0);
  for (const char* o :
       {"--data-dir", "--headless", "--seconds", "--frames", "--screenshot", "--seed", "--mute",
        "--offline", "--width", "--height", "--scene", "bayline prefs"}) {
    EXPECT_NE(r.output.find(o), std::string::npos) << o;
  }
}

TEST_F(EndToEnd, HeadlessRunStopsAfterItsFramesAndSeconds) {
  std::string a = In("a.json"), b = In("b.json");
  ASSERT_EQ(RunBayline(
                Common() + "--headless --scene fixtures/click --frames 12 --dump-state " + Quote(a),
                false)
                .code,
            0);
  ASSERT_EQ(RunBayline(Common() + "--headless --scene fixtures/click --seconds 0.5 --dump-state " +
                           Quote(b),
                       false)
                .code,
            0);
  EXPECT_NE(Read(a).find("\"frame\":12,"), std::string::npos);
  EXPECT_NE(Read(b).find("\"frame\":30,"), std::string::npos);  // 0.5 s of 1/60 s frames
  // Saves go to the data directory given.
  EXPECT_TRUE(fs::exists(dir_ / "progress.db"));
}

}  // namespace

namespace {

struct LaunchCase {
  const char* args;
  int code;
  const char* key;  // progress key expected afterwards, or null
  const char* value;
};

// The launch options as level testers use them: a level opened directly, driven by the
// autopilot, and the exit status telling whether it was cleared in time.
TEST_F(EndToEnd, LaunchedLevelsExitByWhetherTheyWereCleared) {
  const LaunchCase cases[] = {
      {"--mode Career --level 1 --autoplay --exit-on-cleared --seconds 90", 0,
       "DrivingLevelsUnlocked", "1"},
      {"--mode 'One Touch' --level 3 --car 5 --autoplay --exit-on-cleared --seconds 90", 0,
       "OneTouchLevelsUnlocked", "3"},
      {"--mode Advanced --level 20 --autoplay --exit-on-cleared --seconds 120", 0,
       "AdvancedLevelsUnlocked", "20"},
      {"--mode Career --level 2 --autoplay --exit-on-cleared --seconds 3", 1, nullptr, nullptr},
      {"--mode Career --level 11", 2, nullptr, nullptr},
      {"--mode Nowhere", 2, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(In("progress.db"));
    Result r = RunBayline(Common() + "--headless " + c.args, false);
    EXPECT_EQ(r.code, c.code) << r.output;
    if (c.key) {
      Result get = RunBayline(
          "prefs get " + std::string(c.key) + " --data-dir " + Quote(dir_.string()), false);
      EXPECT_EQ(get.code, 0) << get.output;
      EXPECT_NE(get.output.find(c.value), std::string::npos) << get.output;
    }
  }
}

}  // namespace
