#include <gtest/gtest.h>

#include "app/GameLaunch.h"
#include "app/InputScript.h"
#include "app/Options.h"

namespace bl {
namespace {

TEST(Options, ReadsEveryKindOfValue) {
  ParsedOptions p = ParseOptions({"--data-dir", "/tmp/x", "--headless", "--frames=120", "--seconds", "2.5",
                                  "--seed", "18446744073709551615", "--mute", "--offline", "--width", "800",
                                  "--height=600", "--scene", "fixtures/render", "--fps", "30"});
  ASSERT_EQ(p.error, "");
  const Options& o = p.options;
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_TRUE(o.headless && o.mute && o.offline);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.scene, "fixtures/render");
  EXPECT_EQ(o.fps, 30);
  EXPECT_FALSE(ParseOptions({}).options.seed.has_value());  // a fresh seed each run
  EXPECT_TRUE(ParseOptions({"--frames", "3", "--help"}).help);
}

TEST(Options, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  const Case cases[] = {
      {{"--frames", "0"}, "--frames expects a whole number from 1 to 9223372036854775807, not '0'"},
      {{"--frames", "12x"}, "--frames expects a whole number from 1 to 9223372036854775807, not '12x'"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seconds", "nan"}, "--seconds expects a number of seconds above 0, not 'nan'"},
      {{"--fps", "0"}, "--fps expects a whole number from 1 to 1000, not '0'"},
      {{"--scene"}, "--scene needs a value (NAME)"},
      {{"--scene="}, "--scene needs a non-empty value"},
      {{"play"}, "unexpected argument 'play'"},
      {{"--headless", "--fullscreen"}, "--fullscreen needs a window; it cannot be used with --headless"},
      {{"--screenshot-at", "12"}, "--screenshot-at expects FRAME:FILE with a frame from 1, not '12'"},
      {{"--screenshot-at", "0:a.png"}, "--screenshot-at expects FRAME:FILE with a frame from 1, not '0:a.png'"},
      {{"--dump-state-at", "5:"}, "--dump-state-at expects FRAME:FILE with a frame from 1, not '5:'"},
      {{"--screenshot-at", "5:a.jpg"}, "--screenshot-at must name a .png file"},
      {{"--headless", "--screenshot-at", "5:a.png"}, "--screenshot-at needs a window; it cannot be used with --headless"},
      {{"--frames", "10", "--dump-state-at", "11:a.json"},
       "--frames 10 ends the run before frame 11 of --screenshot-at or --dump-state-at"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(ParseOptions(c.args).error, c.error);
  }
}

TEST(Options, FilesAtFramesRepeat) {
  ParsedOptions p = ParseOptions({"--screenshot-at", "30:a.png", "--screenshot-at=90:dir/b:c.png", "--headless",
                                  "--dump-state-at", "60:s.json"});
  EXPECT_EQ(p.error, "--screenshot-at needs a window; it cannot be used with --headless");
  p = ParseOptions({"--screenshot-at", "30:a.png", "--screenshot-at=90:dir/b:c.png", "--dump-state-at", "60:s.json"});
  ASSERT_EQ(p.error, "");
  const Options& o = p.options;
  ASSERT_EQ(o.screenshotsAt.size(), 2u);
  EXPECT_EQ(o.screenshotsAt[1].frame, 90);
  EXPECT_EQ(o.screenshotsAt[1].file, "dir/b:c.png");  // only the first colon splits
  ASSERT_EQ(o.dumpsAt.size(), 1u);
  EXPECT_EQ(o.dumpsAt[0].file, "s.json");
  EXPECT_EQ(o.lastAtFrame(), 90);
}

TEST(LaunchOptions, AutodriveLeavesTheOtherOptions) {
  std::vector<std::string> args = {"--autodrive", "--frames", "9", "--mode", "Career", "--level", "2"};
  LaunchOptions l;
  std::string err;
  ASSERT_TRUE(TakeLaunchOptions(args, l, err)) << err;
  EXPECT_TRUE(l.autodrive);
  EXPECT_FALSE(l.autoplay);
  EXPECT_EQ(l.level, 2);
  EXPECT_EQ(args, (std::vector<std::string>{"--frames", "9"}));

  args = {"--autoplay", "--autodrive"};
  LaunchOptions both;
  EXPECT_FALSE(TakeLaunchOptions(args, both, err));
  EXPECT_EQ(err, "--autoplay and --autodrive cannot be used together");
}

TEST(InputScript, ReadsStepsInFrameOrder) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(InputScript::Parse("# a test\n\n30 key Escape\n10 click 640 360  # the button\n20 down 1 2\n21 move 3 4\n"
                                 "22 up 3 4\n40 keydown W\n50 keyup W\n90 quit\n",
                                 s, err))
      << err;
  ASSERT_EQ(s.steps.size(), 10u);
  using A = ScriptStep::Action;
  EXPECT_EQ(s.steps[0].frame, 10);
  EXPECT_EQ(s.steps[0].action, A::Down);
  EXPECT_EQ(s.steps[1].frame, 11);  // a click lets go on the next frame
  EXPECT_EQ(s.steps[1].action, A::Up);
  EXPECT_EQ(s.steps[1].position, glm::vec2(640, 360));
  ASSERT_EQ(s.At(30).size(), 1u);
  EXPECT_EQ(s.At(30)[0].key, Key::Escape);
  EXPECT_EQ(s.At(31)[0].action, A::KeyUp);
  EXPECT_EQ(s.At(90)[0].action, A::Quit);
}

TEST(InputScript, BadLinesSayWhere) {
  const std::pair<const char*, const char*> cases[] = {
      {"10 click 5", "line 1: click needs X and Y"},
      {"1 quit\nclick 1 2", "line 2: a step starts with its frame number"},
      {"0 quit", "line 1: frames count from 1"},
      {"3 key Hyper", "line 1: unknown key 'Hyper'"},
      {"3 jump", "line 1: unknown action 'jump'"},
      {"3 up 1 2 3", "line 1: unexpected '3'"},
  };
  for (auto& [text, error] : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(InputScript::Parse(text, s, err)) << text;
    EXPECT_EQ(err, error);
  }
}

}  // namespace
}  // namespace bl
