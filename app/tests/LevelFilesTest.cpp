#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "app/LevelCheck.h"
#include "app/LevelReloader.h"
#include "app/LoadErrorNotice.h"
#include "app/tests/GameProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/gameplay/DriveScore.h"
#include "game/gameplay/GameManager.h"
#include "game/levels/LevelInfo.h"
#include "game/modules/GameModules.h"
#include "game/menu/MenuManager.h"

namespace bl::test {
namespace {
namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary);
  f << text;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string s = ReadFile(p);
  size_t at = s.find(from);
  ASSERT_NE(at, std::string::npos) << from << " in " << p;
  s.replace(at, from.size(), to);
  Write(p, s);
}

// A copy of the shipped content that a test may change: a level designer's checkout.
class LevelFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("bayline-levels-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy(BAYLINE_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
    content = dir / "content";
  }
  void TearDown() override {
    fs::remove_all(dir);
    ResetHandOverState();
  }
  // The game run on this copy, with saves of its own (one game runs per data folder, and
  // these tests run side by side).
  Result Run(const std::string& args) {
    ::setenv("BAYLINE_CONTENT_DIR", content.string().c_str(), 1);
    fs::create_directories(dir / "data");
    const bool tool = args.rfind("check-content", 0) == 0;  // takes no options and keeps no saves
    Result r = RunGame(tool ? args : "--data-dir " + (dir / "data").string() + " " + args, false, dir / "log.txt");
    ::setenv("BAYLINE_CONTENT_DIR", BAYLINE_CONTENT_DIR, 1);
    return r;
  }
  // A level of the designer's own after the last "Career" level: level 3 with its bay
  // moved a metre further on.
  void AddCareerLevel11() {
    std::string level = ReadFile(content / "levels/career/03.json");
    size_t at = level.find("\"instructions\": \"");
    ASSERT_NE(at, std::string::npos);
    level.insert(at + 17, "A level of our own. ");
    Write(content / "levels/career/11.json", level);
    Replace(content / "modes.json", "\"career/10.json\"", "\"career/10.json\",\n        \"career/11.json\"");
  }
  fs::path dir, content;
};

TEST_F(LevelFiles, ALevelAddedToTheCatalogueIsOnTheMenuOpensAndIsDriven) {
  AddCareerLevel11();

  // On the menu's level screen: an eleventh button, open once ten levels are done.
  RegisterGameModules();
  {
    Harness h;
    h.engine().SetContentDir(content.string());
    std::string error;
    ASSERT_TRUE(ModeCatalogue::Reload(error)) << error;
    ASSERT_TRUE(h.LoadScene("Menu")) << h.scenes().lastError();
    h.Frame();
    MenuManager* m = MenuManager::instance.get();
    ASSERT_NE(m, nullptr);
    PlayerPrefs::SetInt("DrivingLevelsUnlocked", 10);
    m->ShowLevelScreen("Career");
    h.Frame();
    ASSERT_EQ(m->drivingModeLocks.size(), 11u);
    EXPECT_FALSE(m->drivingModeLocks[10]->activeSelf());
    GameObject* button = m->drivingLevels->FindChild("Level 11/Button");
    ASSERT_NE(button, nullptr);
    auto* b = button->GetComponent<Button>();
    ASSERT_EQ(b->onClick.size(), 1u);
    EXPECT_EQ(b->onClick[0].op, "SelectLevel");
    EXPECT_EQ(button->FindChild("Number")->GetComponent<Text>()->text(), "11");
    // The mode card counts it.
    m->ShowModeScreen(nullptr);
    h.Frame();
    GameObject* count = m->modesPanel->FindChild("Career/Count/Text");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetComponent<Text>()->text(), "11 LEVELS");

    // Driven to its bay by the autopilot.
    LevelRun run = DriveLevel(h, *ModeCatalogue::Get().Find("Career"), 10, 3);
    EXPECT_TRUE(run.cleared) << run.problem;
    GameObject* text = GameManager::instance->instructionText->gameObject();
    EXPECT_NE(text->GetComponent<Text>()->text().find("A level of our own."), std::string::npos);
  }

  // Opened from the command line and cleared there.
  Result r = Run("--headless --mode Career --level 11 --autoplay --exit-on-cleared --seconds 200");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("Autoplay: level 11 of \"Career\" cleared"), std::string::npos) << r.output;
  r = Run("--headless --mode Career --level 12");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.output.find("--level: \"Career\" has 11 levels"), std::string::npos) << r.output;
}

// A level's par lives in its own file: reordering the catalogue takes each par with its
// level, and a new level without one is scored on its hits alone.
TEST_F(LevelFiles, EachLevelKeepsItsParWhereverTheCatalogueListsIt) {
  auto parOf = [&](const std::string& file) {
    const std::string text = ReadFile(content / "levels" / file);
    const size_t at = text.find("\"par\":");
    return at == std::string::npos ? -1 : std::atoi(text.c_str() + at + 6);
  };
  ASSERT_GT(parOf("career/03.json"), 0);
  ASSERT_NE(parOf("career/03.json"), parOf("career/02.json"));
  Replace(content / "modes.json", "\"career/02.json\",\n        \"career/03.json\"",
          "\"career/03.json\",\n        \"career/02.json\"");
  std::string level = ReadFile(content / "levels/career/03.json");
  level.erase(level.find("\"par\":"), level.find('\n', level.find("\"par\":")) - level.find("\"par\":") + 1);
  Write(content / "levels/career/11.json", level);
  Replace(content / "modes.json", "\"career/10.json\"", "\"career/10.json\",\n        \"career/11.json\"");
  RegisterGameModules();
  Harness h;
  h.engine().SetContentDir(content.string());
  std::string error;
  ASSERT_TRUE(ModeCatalogue::Reload(error)) << error;
  Log::SetConsoleEnabled(false);
  ASSERT_TRUE(h.LoadScene("Career")) << h.scenes().lastError();
  Log::SetConsoleEnabled(true);
  auto* score = h.world().FindObjectOfType<DriveScore>(true);
  ASSERT_NE(score, nullptr);
  ASSERT_TRUE(score->levels);
  const auto& groups = score->levels->children();
  ASSERT_EQ(groups.size(), 11u);
  auto parShown = [&](size_t index) { return groups[index]->GetComponent<LevelInfo>()->par; };
  EXPECT_EQ(parShown(1), parOf("career/03.json")) << "level 2 is now career/03.json";
  EXPECT_EQ(parShown(2), parOf("career/02.json"));
  EXPECT_EQ(parShown(10), 0) << "no par: time does not count";
}

TEST_F(LevelFiles, AMalformedLevelFileGivesOneLineNamingTheFileAndField) {
  const fs::path level = content / "levels/career/03.json";
  struct Case {
    std::string from, to, expect;
  } cases[] = {
      {"\"kind\": \"bay\"", "\"kind\": \"garage\"",
       "object 'level': field 'goal.kind': unknown enum value \"garage\" (\"bay\", \"parallel\" or \"zone\")"},
      {"\"size\": [2.7, 5.5]}", "\"size\": [0, 5.5]}",
       "object 'level': field 'goal.size': value 0 is out of range (limit: from 1.5 to 50)"},
      {"\"route\": [", "\"rout\": [", "object 'level': field 'rout': unknown field"},
      {"\"start\":", "\"start\" ", "malformed JSON"},
      // The checks of every content file hold for level files too.
      {"\"route\": [", "\"route\": [], \"route\": [", "malformed JSON: the key \"route\" is given twice"},
      {"\"objects\": [",
       "\"objects\": [{\"name\": \"Sign\", \"components\": [{\"type\": \"RectTransform\"}, {\"type\": \"Text\", "
       "\"fontSize\": 100000}]},",
       "field 'Text.fontSize': value 100000 is out of range (limit: from 1 to 512)"},
      {"\"objects\": [", "\"objects\": [{\"prefab\": \"../levels/career/01\"},",
       "a name cannot hold a '..' part"},
      // Pads and route legs are compared with each other: hundreds of them made a load of minutes.
      {"\"route\": [", "\"route\": [" + Repeat("{\"to\": [0, 1990]}, {\"to\": [0, -1990]}, ", 40),
       "field 'route': count 85 is out of range (limit: from 1 to 64)"},
  };
  const std::string good = ReadFile(level);
  for (auto& c : cases) {
    SCOPED_TRACE(c.expect);
    Write(level, good);
    Replace(level, c.from, c.to);
    Result r = Run("--headless --mode Career --level 3 --frames 5");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("career/03.json"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(c.expect), std::string::npos) << r.output;
    // One line, and it starts with the level file, not the mode scene that reads it.
    size_t lines = 0;
    for (char ch : r.output) lines += ch == '\n';
    EXPECT_EQ(lines, 1u) << r.output;
    EXPECT_EQ(r.output.rfind("bayline: " + level.string() + ": ", 0), 0u) << r.output;
  }
  // A broken script in a level's objects is named like a scene's: file, object, field.
  Write(level, good);
  Replace(level, "\"objects\": [",
          "\"objects\": [{\"name\": \"Cone Row\", \"components\": [{\"type\": \"BoxCollider\", \"sise\": [1, 1, 1]}]},");
  Result r = Run("--headless --mode Career --level 3 --frames 5");
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("career/03.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("Cone Row"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("sise"), std::string::npos) << r.output;
}

// check-content passes only when every level is cleared, and says which one was not.
TEST_F(LevelFiles, CheckContentNamesTheLevelTheAutopilotCannotClear) {
  // One level a mode keeps the run short.
  std::string modes = ReadFile(content / "modes.json");
  for (const char* folder : {"career", "advanced", "one-touch"}) {
    for (int n = 2; n <= 20; ++n) {
      char entry[64];
      std::snprintf(entry, sizeof entry, ",\n        \"%s/%02d.json\"", folder, n);
      if (size_t at = modes.find(entry); at != std::string::npos) modes.erase(at, std::strlen(entry));
    }
  }
  Write(content / "modes.json", modes);
  Result r = Run("check-content");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("check-content: 3 of 3 levels cleared"), std::string::npos) << r.output;

  // A route that ends short of its bay: the drive arrives nowhere.
  Replace(content / "levels/career/01.json", "{\"to\": [0, 24.6], \"speed\": 8}", "{\"to\": [0, 12], \"speed\": 8}");
  r = Run("check-content");
  EXPECT_EQ(r.code, 1) << r.output;
  EXPECT_NE(r.output.find("FAILED Career 1 (career/01.json"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("ok     Advanced 1"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("2 of 3 levels cleared"), std::string::npos) << r.output;
}

// Inside the designer's loop a mistake goes on screen and the level keeps running, whatever
// the mistake; the next good reload takes the banner away and loads the level afresh. The
// game's failure listener (which takes a window back to the menu) never hears of it.
TEST_F(LevelFiles, F5ShowsAMistakeOnScreenAndKeepsPlaying) {
  RegisterGameModules();
  Harness h;
  h.engine().SetContentDir(content.string());
  std::string error;
  ASSERT_TRUE(ModeCatalogue::Reload(error)) << error;
  Log::SetConsoleEnabled(false);
  int toListener = 0;
  h.scenes().SetFailureListener([&](const SceneManager::LoadFailure&) { ++toListener; });
  MenuManagerStatics::modeLoaded = "Career";
  MenuManagerStatics::currentLevelNum = 2;
  ASSERT_TRUE(h.LoadScene("Career")) << h.scenes().lastError();
  LevelReloader* reloader = LevelReloader::Install();
  h.RunFor(1.0);

  const fs::path level = content / "levels/career/03.json";
  const std::string good = ReadFile(level);
  auto replaceBy = [&](const std::function<void()>& make) {
    fs::remove(level);
    make();
  };
  struct Case {
    const char* what;
    std::function<void()> breakIt;
  } cases[] = {
      {"a bad value", [&] { Replace(level, "\"heading\": 90, \"size\": [2.7, 5.5]}", "\"heading\": \"east\", \"size\": [2.7, 5.5]}"); }},
      {"a truncated file", [&] { Write(level, good.substr(0, good.size() / 2)); }},
      {"a FIFO", [&] { replaceBy([&] { ASSERT_EQ(::mkfifo(level.c_str(), 0600), 0); }); }},
      {"/dev/zero", [&] { replaceBy([&] { fs::create_symlink("/dev/zero", level); }); }},
      {"a directory", [&] { replaceBy([&] { fs::create_directory(level); }); }},
      {"deep nesting", [&] { Write(level, "{\"lesson\": " + Repeat("[", 5000) + Repeat("]", 5000) + "}"); }},
      {"a deleted file", [&] { fs::remove(level); }},
      {"binary bytes", [&] { Write(level, std::string("\x7f" "ELF\x02\x01\x01\0\0\xff\xfe", 12) + Repeat("\x90\x00\xc3", 300)); }},
      {"40 MiB", [&] { Write(level, "{\"instructions\": \"" + std::string(40u << 20, 'a') + "\"}"); }},
      {"a key given twice", [&] { Replace(level, "{", "{\"instructions\": \"one\", \"instructions\": \"two\", "); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* before = GameManager::instance ? GameManager::instance->gameObject() : nullptr;
    ASSERT_NE(before, nullptr);
    c.breakIt();
    h.engine().input().Push({InputEvent::Type::KeyDown, Key::F5});
    h.RunFrames(3);
    EXPECT_NE(reloader->message().find("career/03.json"), std::string::npos) << reloader->message();
    GameObject* banner = h.Find("Content Error");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->FindChild("Panel/Text")->GetComponent<Text>()->text().rfind(reloader->message(), 0), 0u);
    EXPECT_EQ(h.world().FindObjectsOfType<LoadErrorNotice>().size(), 0u) << "one banner";
    EXPECT_EQ(h.scenes().GetActiveScene().name, "Career");
    EXPECT_EQ(GameManager::instance ? GameManager::instance->gameObject() : nullptr, before) << "still the level it had";

    fs::remove_all(level);
    Write(level, good);
    h.engine().input().Push({InputEvent::Type::KeyUp, Key::F5});
    h.Frame();
    h.engine().input().Push({InputEvent::Type::KeyDown, Key::F5});
    h.RunFrames(3);
    h.engine().input().Push({InputEvent::Type::KeyUp, Key::F5});
    h.Frame();
    EXPECT_EQ(reloader->message(), "");
    EXPECT_EQ(h.Find("Content Error"), nullptr);  // hidden
    EXPECT_EQ(h.scenes().GetActiveScene().name, "Career") << "the level is loaded again, not the menu";
    ASSERT_NE(GameManager::instance.get(), nullptr);
    EXPECT_NE(GameManager::instance->gameObject(), before);
    EXPECT_EQ(MenuManagerStatics::currentLevelNum, 2);
  }
  EXPECT_EQ(toListener, 0);
  Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace bl::test
