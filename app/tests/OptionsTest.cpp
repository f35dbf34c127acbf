/*
 * Feeds literal command lines and input scripts to the parsers and compares the parsed values or
 * the exact error text. ParseOptions returns its options together with an error string that is
 * empty on success, while TakeLaunchOptions and the script readers return a bool and fill a string
 * passed by the caller. Script steps are read in three ways: at once from text, at once from a
 * file, or from an open stream as far as the frame asked for. Several cases rely on Unix paths
 * such as /dev/zero and on a temporary directory that can be written to. The tests share no state,
 * so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "app/GameLaunch.h"
#include "app/InputScript.h"
#include "app/Options.h"

namespace bl {
namespace {

TEST(Options, ReadsEveryKindOfValue) {
  // Both spellings are mixed on purpose: the value as the next argument (--seconds 2.5) and the
  // value after an equals sign (--frames=120).
  ParsedOptions p = ParseOptions({"--data-dir", "/tmp/x", "--headless", "--frames=120", "--seconds", "2.5",
                                  "--seed", "18446744073709551615", "--mute", "--offline", "--width", "800",
                                  "--height=600", "--scene", "fixtures/render", "--fps", "30", "--ads", "flaky",
                                  "--device-memory", "1024"});
  // The parse has to succeed before the fields mean anything, so a failure here ends the test and
  // prints the message.
  ASSERT_EQ(p.error, "");
  const Options& o = p.options;
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_TRUE(o.headless && o.mute && o.offline);
  EXPECT_EQ(o.frames, 120);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  // The largest unsigned 64-bit value does not fit a signed integer and would be rounded in a
  // double, so this passes only if the seed is read as unsigned from end to end.
  EXPECT_EQ(o.seed, UINT64_MAX);
  EXPECT_EQ(o.width, 800);
  EXPECT_EQ(o.height, 600);
  EXPECT_EQ(o.scene, "fixtures/render");
  EXPECT_EQ(o.fps, 30);
  EXPECT_EQ(o.ads, "flaky");
  EXPECT_EQ(o.deviceMemoryMB, 1024);
  // With no arguments the parse falls back to the defaults.
  EXPECT_EQ(ParseOptions({}).options.ads, "real");
  EXPECT_FALSE(ParseOptions({}).options.seed.has_value());  // a fresh seed each run
  EXPECT_TRUE(ParseOptions({"--frames", "3", "--help"}).help);
}

// Messages are compared whole, so a change to the wording or to a limit in the parser must be made
// here too.
TEST(Options, MistakesAreNamed) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Numbers must be plain decimal text within range: 12x, 0x10, 1e3 and "1." are refused although
  // common C parsers would accept all or part of them. A value too big for 64 bits gets the same
  // message as one merely out of range. The long path counts 5000 + 4 bytes for ".png", hence
  // 5004. In the last case 5 seconds at 60 frames a second end the run at frame 300, before the
  // dump's frame.
  const Case cases[] = {
      {{"--frames", "0"}, "--frames expects a whole number from 1 to 1000000000, not '0'"},
      {{"--frames", "12x"}, "--frames expects a whole number from 1 to 1000000000, not '12x'"},
      {{"--frames", "9223372036854775807"}, "--frames expects a whole number from 1 to 1000000000, not '9223372036854775807'"},
      {{"--frames", "0x10"}, "--frames expects a whole number from 1 to 1000000000, not '0x10'"},
      {{"--seed", "-1"}, "--seed expects a whole number from 0 to 18446744073709551615, not '-1'"},
      {{"--seconds", "nan"}, "--seconds expects a number of seconds above 0 and up to 10000000, not 'nan'"},
      {{"--seconds", "0x10"}, "--seconds expects a number of seconds above 0 and up to 10000000, not '0x10'"},
      {{"--seconds", "1e3"}, "--seconds expects a number of seconds above 0 and up to 10000000, not '1e3'"},
      {{"--seconds", "inf"}, "--seconds expects a number of seconds above 0 and up to 10000000, not 'inf'"},
      {{"--seconds", "-2"}, "--seconds expects a number of seconds above 0 and up to 10000000, not '-2'"},
      {{"--seconds", "1."}, "--seconds expects a number of seconds above 0 and up to 10000000, not '1.'"},
      {{"--seconds", "20000000"}, "--seconds expects a number of seconds above 0 and up to 10000000, not '20000000'"},
      {{"--width", "99999999999999999999"}, "--width expects a whole number from 320 to 16384, not '99999999999999999999'"},
      {{"--data-dir="}, "--data-dir needs a non-empty value"},
      {{"--data-dir", "/dev/null"}, "--data-dir '/dev/null' is not a directory"},
      {{"--input-script", "/dev/zero"}, "--input-script '/dev/zero' is not a regular file"},
      {{"--input-script", "/"}, "--input-script '/' is not a regular file"},
      {{"--input-script", "/no/such/script"}, "--input-script cannot read '/no/such/script' (No such file or directory)"},
      {{"--dump-state", "/"}, "--dump-state '/' is not a regular file"},
      {{"--screenshot", std::string(5000, 'a') + ".png"}, "--screenshot takes a path of at most 4096 bytes, not 5004"},
      {{"--fps", "0"}, "--fps expects a whole number from 1 to 1000, not '0'"},
      {{"--scene"}, "--scene needs a value (NAME)"},
      {{"--scene="}, "--scene needs a non-empty value"},
      {{"play"}, "unexpected argument 'play'"},
      {{"--hel\npautod"}, "unknown option '--hel\\npautod'"},  // found by the fuzzer: still one line
      {{"--ads", "loud"}, "--ads expects one of real, fast, slow, nofill, flaky, not 'loud'"},
      {{"--device-memory", "0"}, "--device-memory expects a whole number from 1 to 1073741824, not '0'"},
      {{"--headless", "--fullscreen"}, "--fullscreen needs a window; it cannot be used with --headless"},
      {{"--screenshot-at", "12"}, "--screenshot-at expects FRAME:FILE with a frame from 1 to 1000000000, not '12'"},
      {{"--screenshot-at", "0:a.png"},
       "--screenshot-at expects FRAME:FILE with a frame from 1 to 1000000000, not '0:a.png'"},
      {{"--dump-state-at", "5:"}, "--dump-state-at expects FRAME:FILE with a frame from 1 to 1000000000, not '5:'"},
      {{"--dump-state-at", "9223372036854775807:a"},
       "--dump-state-at expects FRAME:FILE with a frame from 1 to 1000000000, not '9223372036854775807:a'"},
      {{"--screenshot-at", "5:a.jpg"}, "--screenshot-at must name a .png file"},
      {{"--headless", "--screenshot-at", "5:a.png"}, "--screenshot-at needs a window; it cannot be used with --headless"},
      {{"--frames", "10", "--dump-state-at", "11:a.json"},
       "--frames 10 ends the run before frame 11 of --screenshot-at or --dump-state-at"},
      {{"--headless", "--seconds", "5", "--dump-state-at", "999999999:a.json"},
       "--seconds 5 ends the run at frame 300, before frame 999999999 of --dump-state-at"},
  };
  for (const auto& c : cases) {
    // Names the option in a failure; options with several cases are told apart by the expected
    // message.
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(ParseOptions(c.args).error, c.error);
  }
}

TEST(Options, FilesAtFramesRepeat) {
  ParsedOptions p = ParseOptions({"--screenshot-at", "30:a.png", "--screenshot-at=90:dir/b:c.png", "--headless",
                                  "--dump-state-at", "60:s.json"});
  EXPECT_EQ(p.error, "--screenshot-at needs a window; it cannot be used with --headless");
  // The same files without --headless are accepted, which shows that the clash alone caused the
  // error above.
  p = ParseOptions({"--screenshot-at", "30:a.png", "--screenshot-at=90:dir/b:c.png", "--dump-state-at", "60:s.json"});
  ASSERT_EQ(p.error, "");
  // Bound only after the second parse, so it refers to the accepted options.
  const Options& o = p.options;
  // Must hold before index 1 is read below.
  ASSERT_EQ(o.screenshotsAt.size(), 2u);
  EXPECT_EQ(o.screenshotsAt[1].frame, 90);
  EXPECT_EQ(o.screenshotsAt[1].file, "dir/b:c.png");  // only the first colon splits
  ASSERT_EQ(o.dumpsAt.size(), 1u);
  EXPECT_EQ(o.dumpsAt[0].file, "s.json");
  // The largest of 30, 90 and 60, not the frame given last.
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
  // What was recognised is taken out of args together with its values; the rest keeps its order.
  EXPECT_EQ(args, (std::vector<std::string>{"--frames", "9"}));

  // The call above shortened args, so it is filled afresh, and a new LaunchOptions keeps earlier
  // values out.
  args = {"--autoplay", "--autodrive"};
  LaunchOptions both;
  EXPECT_FALSE(TakeLaunchOptions(args, both, err));
  EXPECT_EQ(err, "--autoplay and --autodrive cannot be used together");

  for (const char* option : {"--mode", "--level-file"}) {
    args = {option, ""};
    LaunchOptions empty;
    EXPECT_FALSE(TakeLaunchOptions(args, empty, err)) << option;
    // err still holds the message of the previous failure, so this also shows that a new one
    // replaces it rather than being appended.
    EXPECT_EQ(err, std::string(option) + " needs a non-empty value");
  }
}

TEST(InputScript, ReadsStepsInFrameOrder) {
  InputScript s;
  std::string err;
  ASSERT_TRUE(InputScript::Parse("# a test\n\n30 key Escape\n10 click 640 360  # the button\n20 down 1 2\n21 move 3 4\n"
                                 "22 up 3 4\n40 keydown W\n50 keyup W\n90 quit\n",
                                 s, err))
      << err;
  // Eight lines give ten steps: key and click each become a press and a release one frame later
  // (30 and 31, 10 and 11), and the other six lines give one step each. The lines are out of order
  // in the text, so the steps must have been sorted.
  ASSERT_EQ(s.steps.size(), 10u);
  using A = ScriptStep::Action;
  EXPECT_EQ(s.steps[0].frame, 10);
  EXPECT_EQ(s.steps[0].action, A::Down);
  EXPECT_EQ(s.steps[1].frame, 11);  // a click lets go on the next frame
  EXPECT_EQ(s.steps[1].action, A::Up);
  // The release happens where the press did.
  EXPECT_EQ(s.steps[1].position, glm::vec2(640, 360));
  ASSERT_EQ(s.At(30).size(), 1u);
  EXPECT_EQ(s.At(30)[0].key, Key::Escape);
  // The second half of "30 key Escape".
  EXPECT_EQ(s.At(31)[0].action, A::KeyUp);
  EXPECT_EQ(s.At(90)[0].action, A::Quit);
}

TEST(InputScript, BadLinesSayWhere) {
  // A frame that fits 64 bits but exceeds the limit is reported as out of range, while twenty
  // nines cannot be read as a number at all and so count as a missing frame. Likewise nan is not
  // taken as a coordinate, but 1e30 is read and then found to be off the window.
  const std::pair<const char*, const char*> cases[] = {
      {"10 click 5", "line 1: click needs X and Y"},
      {"1 quit\nclick 1 2", "line 2: a step starts with its frame number"},
      {"0 quit", "line 1: frame 0 is out of range (limit: from 1 to 1000000000)"},
      {"9223372036854775806 click 1 1", "line 1: frame 9223372036854775806 is out of range (limit: from 1 to 1000000000)"},
      {"99999999999999999999 quit", "line 1: a step starts with its frame number"},
      {"5 click 1e30 2", "line 1: 1e+30 2 is off any window (limit: from 0 to 16384)"},
      {"5 move -3 2", "line 1: -3 2 is off any window (limit: from 0 to 16384)"},
      {"5 down nan 2", "line 1: down needs X and Y"},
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

// A script on standard input is played as it comes: a frame waits for the line after it,
// and a line for a frame already played is refused, as is a bad line.
TEST(InputScript, AStreamIsReadOnlyAsFarAsTheFrameToPlay) {
  struct Case {
    const char* text;
    int64_t frame;
    bool ok;
    const char* error;
  };
  const Case cases[] = {
      {"10 click 1 2\n30 dump\n", 31, true, ""},
      {"10 dump\n5 key Escape\n", 11, false, "line 2: frame 5 has been played already (the lines come in frame order)"},
      {"10 dump\n10 key W\n", 11, false, "line 2: frame 10 has been played already (the lines come in frame order)"},
      {"# a note\n\n4 jump\n", 5, false, "line 3: unknown action 'jump'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // fmemopen wants a writable buffer and does not copy it, so this string has to outlive the
    // FILE.
    std::string text = c.text;
    std::FILE* in = fmemopen(text.data(), text.size(), "r");
    ASSERT_NE(in, nullptr);
    InputScriptStream stream(in);
    std::string err;
    EXPECT_EQ(stream.ReadThrough(c.frame, err), c.ok);
    EXPECT_EQ(err, c.error);
    std::fclose(in);
  }

  // Read only as far as needed: frame 10 is known once the click of frame 11 is read, and
  // its release on frame 12 waits for nothing more.
  std::string text = "11 click 5 6\n20 dump\n25 key Escape\n";
  std::FILE* in = fmemopen(text.data(), text.size(), "r");
  InputScriptStream stream(in);
  std::string err;
  ASSERT_TRUE(stream.ReadThrough(10, err)) << err;
  // "11 click 5 6" and its newline are 13 bytes. Reading a line for frame 11 proves that frame 10
  // is complete.
  EXPECT_EQ(std::ftell(in), 13) << "nothing past the line the frame needs";
  ASSERT_TRUE(stream.ReadThrough(20, err)) << err;
  // The release made from the click on frame 11 is still there after reading on to frame 20.
  EXPECT_EQ(stream.At(12).size(), 1u);
  EXPECT_EQ(stream.At(20)[0].action, ScriptStep::Action::Dump);
  // 13 bytes plus the 8 of "20 dump" and its newline.
  EXPECT_EQ(std::ftell(in), 21) << "the dump ends frame 20: no need to wait for frame 25";
  // Far beyond the last line, so the stream is read to its end.
  ASSERT_TRUE(stream.ReadThrough(1000, err)) << err;
  EXPECT_EQ(stream.At(25)[0].key, Key::Escape);
  std::fclose(in);
}

// A script file must be a regular file of bounded size: /dev/zero would be read for ever and
// a directory is not an empty script.
TEST(InputScript, OnlyABoundedRegularFileIsRead) {
  std::string dir = ::testing::TempDir();
  std::string big = dir + "/bayline-big-script";
  {
    // The inner block closes the file, so all of it is on disk before its size is checked.
    std::ofstream f(big);
    // 13 bytes a line times 90000 gives 1170000, above the limit of 1048576. Each line is a valid
    // step, so the size alone is the reason for refusal.
    for (int i = 0; i < 90000; ++i) f << "10 click 1 2\n";
  }
  const std::pair<std::string, std::string> cases[] = {
      {"/dev/zero", "/dev/zero: is not a regular file"},
      {dir, dir + ": is not a regular file"},
      {big, big + ": 1170000 bytes is too large (limit 1048576)"},
      {"/no/such", "/no/such: cannot be read (No such file or directory)"},
  };
  for (auto& [path, error] : cases) {
    InputScript s;
    std::string err;
    EXPECT_FALSE(InputScript::Load(path, s, err)) << path;
    EXPECT_EQ(err, error);
  }
  // The loop uses EXPECT rather than ASSERT, so a failed case still gets here and the big file is
  // removed.
  std::remove(big.c_str());
}

}  // namespace
}  // namespace bl
