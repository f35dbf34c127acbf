/*
 * Checks which data directory is picked, how missing folders are created, how a bad path is
 * reported, and that saves behind symbolic links work for the store, the analytics file and the
 * prefs tool. The fixture gives each test a temporary directory, and tests that rely on default
 * paths point HOME and XDG_DATA_HOME into it with ScopedEnv. The environment, the working
 * directory and the console log setting belong to the whole process, so they are put back for the
 * tests that follow.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "app/DataDir.h"
#include "app/PrefsTool.h"
#include "backend/store/SqliteStore.h"
#include "services/JsonLinesAnalytics.h"
#include "engine/core/Log.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the scope, then puts back the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied before the change below, because setenv and unsetenv may invalidate the pointer that
    // getenv returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // An empty string and nullopt differ: the first sets the variable to nothing, the second
    // removes it. The directory cases test both.
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name has to outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::string tmpl = (fs::temp_directory_path() / "bayline-datadir-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer, and the real path is read
    // from tmpl afterwards.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = fs::path(tmpl);
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    // A test may have moved into dir_, so this steps out before the folder is deleted; otherwise
    // later tests would start in a directory that no longer exists.
    fs::current_path(cwd_);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  fs::path cwd_;
};

TEST_F(DataDirTest, OptionThenXdgThenHome) {
  const std::string home = (dir_ / "home").string();
  const std::string xdg = (dir_ / "xdg").string();
  fs::create_directories(dir_ / "cwd");
  // The relative option is resolved against the current directory, which makes its expected path
  // predictable.
  fs::current_path(dir_ / "cwd");
  struct Case {
    const char* name;
    std::string option;
    std::optional<std::string> xdg;
    std::string expected;
  };
  // The expected paths are in normal form: `saves/../mine/` loses both the detour and the trailing
  // slash.
  const std::vector<Case> cases{
      {"option wins", (dir_ / "opt").string(), xdg, (dir_ / "opt").string()},
      {"relative option", "saves/../mine/", xdg, (dir_ / "cwd" / "mine").string()},
      {"xdg", "", xdg, xdg + "/bayline"},
      {"relative xdg is ignored", "", "relative/xdg", home + "/.local/share/bayline"},
      {"empty xdg is unset", "", "", home + "/.local/share/bayline"},
      {"no xdg", "", std::nullopt, home + "/.local/share/bayline"},
  };
  // Set for all the cases, so even a wrong fall-through to HOME lands in the temporary directory.
  ScopedEnv h("HOME", home);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv x("XDG_DATA_HOME", c.xdg);
    DataDir d = ResolveDataDir(c.option);
    EXPECT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.path, c.expected);
    // The test makes none of these folders itself, so this shows that resolving a path also
    // creates it.
    EXPECT_TRUE(fs::is_directory(d.path));
  }
}

TEST_F(DataDirTest, CreatesMissingDirectoriesPrivateAndLeavesExistingOnesAlone) {
  fs::create_directories(dir_ / "shared");
  // Set explicitly, because the mode that create_directories gives depends on the umask.
  fs::permissions(dir_ / "shared", fs::perms(0755));
  DataDir d = ResolveDataDir((dir_ / "shared" / "a" / "b").string());
  ASSERT_TRUE(d.ok()) << d.error;
  // Both new levels are checked, since a parent left open would not show in the mode of the last
  // folder.
  for (auto p : {dir_ / "shared" / "a", dir_ / "shared" / "a" / "b"}) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  struct stat st {};
  stat((dir_ / "shared").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(DataDirTest, APathThroughAFileIsReportedNotThrown) {
  std::ofstream(dir_ / "file") << "x";
  LogRecorder log;
  // The file stands first as the data directory itself, then as a parent of it.
  for (auto p : {dir_ / "file", dir_ / "file" / "deeper"}) {
    DataDir d = ResolveDataDir(p.string());
    EXPECT_FALSE(d.ok());
    EXPECT_NE(d.error.find("is not a directory"), std::string::npos) << d.error;
    EXPECT_EQ(d.path, p.string()) << "the path is still given, for messages";
  }
  // One line for each of the two failures.
  EXPECT_EQ(log.lines().size(), 2u);
}


// Links on the way to the data folder are the player's own arrangement (a home on another
// disk, a linked ~/.local/share, a linked folder): the saves are read and written through
// them, by the game and by `prefs` alike.
TEST_F(DataDirTest, AFolderReachedThroughSymbolicLinksIsReadAndSaved) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> links;  // link -> target, under dir_
    const char* home;                                       // $HOME, under dir_
  } cases[] = {
      {"a linked home", {{"home", "disk/home"}}, "home"},
      {"a linked ~/.local/share", {{"real/.local/share", "../../disk/share"}}, "real"},
      {"a linked data folder", {{"real/.local/share/bayline", "../../../disk/saves"}}, "real"},
      {"links on links", {{"home", "disk/home"}, {"disk/home/.local", "../../disk/local"}}, "home"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty tree, so no link of the case before is left over.
    fs::remove_all(dir_);
    for (const char* d : {"disk/home", "disk/share", "disk/saves", "disk/local", "real/.local/share"}) {
      fs::create_directories(dir_ / d);
    }
    for (auto [link, target] : c.links) {
      // The loop above may have made a real folder here, as with real/.local/share, and a link
      // cannot be created over it.
      fs::remove_all(dir_ / link);
      // A relative target counts from the folder that holds the link: `../../disk/share` seen from
      // real/.local is disk/share.
      fs::create_directory_symlink(target, dir_ / link);
    }
    ScopedEnv home("HOME", (dir_ / c.home).string());
    // If set, this would win over HOME and the links would not be on the path at all.
    ScopedEnv xdg("XDG_DATA_HOME", std::nullopt);
    DataDir d = ResolveDataDir();
    ASSERT_TRUE(d.ok()) << d.error;
    {
      // The inner block destroys the store and the analytics before the tool opens the same
      // folder, so `get` has to find the value in the file.
      SqliteStore store((fs::path(d.path) / SqliteStore::kFileName).string());
      EXPECT_TRUE(store.persistent());
      store.SetInt("coins", 5000);
      auto analytics = JsonLinesAnalytics::InDataDir(d.path);
      analytics->DesignEvent("Game is Launched");
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunPrefsTool({"get", "coins"}, d.path, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "5000\n");
    EXPECT_EQ(RunPrefsTool({"set", "coins", "5100"}, d.path, out, err), 0) << err.str();
    // A newly opened store reads the file again, so 5100 shows that the tool's change was saved
    // through the links.
    EXPECT_EQ(SqliteStore((fs::path(d.path) / SqliteStore::kFileName).string()).GetInt("coins"), 5100);
    EXPECT_TRUE(fs::is_regular_file(fs::path(d.path) / JsonLinesAnalytics::kFileName));
  }
}

}  // namespace
}  // namespace bl
