// A scene that fails to load once the game runs never leaves it stuck on the splash or the
// loading panel: headless runs exit 1 with one line, windowed runs show why and go back to
// the menu.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/tests/GameProcess.h"

namespace {
namespace fs = std::filesystem;
using bl::test::Quote;
using bl::test::Result;

class LoadFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "bayline-loadfail-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    fs::copy(BAYLINE_CONTENT_DIR, dir_ / "content", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The scene file with its first font size made absurd.
  void Break(const std::string& scene) {
    fs::path file = dir_ / "content/scenes" / (scene + ".json");
    std::string text = bl::test::ReadFile(file);
    auto at = text.find("\"fontSize\":");
    ASSERT_NE(at, std::string::npos);
    text.insert(at + 11, " 100000, \"fontSizeWas\":");
    std::ofstream(file) << text;
  }
  Result Run(const std::string& args, bool window) {
    return bl::test::RunGame("--data-dir " + Quote((dir_ / "data").string()) + " --seed 3 " + args, window,
                             dir_ / "log", "BAYLINE_CONTENT_DIR=" + Quote((dir_ / "content").string()));
  }
  static int Lines(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
  }

  fs::path dir_;
};

TEST_F(LoadFailure, HeadlessRunsExitOneWithTheMessage) {
  struct Case {
    const char* broken;
    const char* args;
  } cases[] = {
      {"Menu", "--headless --seconds 30"},               // the splash's load of the menu
      {"Career", "--headless --autoplay --seconds 60"},  // a level chosen in the menu
  };
  for (const Case& c : cases) {
    SetUp();
    Break(c.broken);
    Result r = Run(c.args, false);
    EXPECT_EQ(r.code, 1) << c.broken << "\n" << r.output;
    EXPECT_EQ(Lines(r.output, "bayline: scene '" + std::string(c.broken) + "' could not be loaded: "), 1) << r.output;
    EXPECT_NE(r.output.find("field 'Text.fontSize': value 100000 is out of range (limit: from 1 to 512)"), std::string::npos)
        << r.output;
    TearDown();
  }
  SetUp();  // TearDown runs once more
}

TEST_F(LoadFailure, AWindowShowsWhyAndGoesBackToTheMenu) {
  REQUIRE_XVFB();
  Break("Career");
  std::string dump = (dir_ / "state.json").string();
  // The autoplay director picks a "Career" level at about frame 750; the interstitial before
  // the load pauses the game until the director closes it, about 5 s later.
  // Muted: sound plays no part in a load failure.
  Result r = Run("--mute --fixed-step --no-vsync --fps 1000 --draw-every 30 --autoplay --frames 1150 --dump-state-at 1150:" +
                 Quote(dump), true);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_EQ(Lines(r.output, "scene 'Career' could not be loaded: "), 1) << r.output;  // one line, and on screen
  std::string state = bl::test::ReadFile(dump);
  EXPECT_NE(state.find("\"scene\":\"Menu\""), std::string::npos) << state.substr(0, 200);
  EXPECT_NE(state.find("could not be loaded: "), std::string::npos);
  EXPECT_NE(state.find("; back to the menu\""), std::string::npos);
}

}  // namespace
