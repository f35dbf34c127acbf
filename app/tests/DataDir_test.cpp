/*
 * Checks which directory ResolveDataDir picks, how it creates it and how it reports failure. The
 * fixture gives each test a fresh temporary directory and restores the working directory
 * afterwards, since relative options resolve against it. Environment and working directory belong
 * to the whole process, so ScopedEnv and TearDown must undo every change before another test runs.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/DataDir.h"
#include "engine/core/Log.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for the scope, then puts back the old value.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string because the setenv or unsetenv below may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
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
  // Only the pointer is kept, so the name must outlive this object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::string tmpl = (fs::temp_directory_path() / "bayline-datadir-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so dir_ can be taken from tmpl only after this call.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = fs::path(tmpl);
    cwd_ = fs::current_path();
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    // Step out first: a test may have moved into a directory under dir_, which is about to be
    // deleted.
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
  fs::current_path(dir_ / "cwd");
  struct Case {
    const char* name;
    std::string option;
    std::optional<std::string> xdg;
    std::string expected;
  };
  // An empty string sets XDG_DATA_HOME to nothing, while nullopt removes it; both fall back to
  // HOME. The relative option starts from dir_/cwd, where "saves/.." cancels out and the trailing
  // slash goes, leaving dir_/cwd/mine.
  const std::vector<Case> cases{
      {"option wins", (dir_ / "opt").string(), xdg, (dir_ / "opt").string()},
      {"relative option", "saves/../mine/", xdg, (dir_ / "cwd" / "mine").string()},
      {"xdg", "", xdg, xdg + "/bayline"},
      {"relative xdg is ignored", "", "relative/xdg", home + "/.local/share/bayline"},
      {"empty xdg is unset", "", "", home + "/.local/share/bayline"},
      {"no xdg", "", std::nullopt, home + "/.local/share/bayline"},
  };
  ScopedEnv h("HOME", home);
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv x("XDG_DATA_HOME", c.xdg);
    DataDir d = ResolveDataDir(c.option);
    EXPECT_TRUE(d.ok()) << d.error;
    EXPECT_EQ(d.path, c.expected);
    EXPECT_TRUE(fs::is_directory(d.path));
  }
}

TEST_F(DataDirTest, CreatesMissingDirectoriesPrivateAndLeavesExistingOnesAlone) {
  fs::create_directories(dir_ / "shared");
  // Set explicitly, because the mode from create_directories depends on the umask.
  fs::permissions(dir_ / "shared", fs::perms(0755));
  DataDir d = ResolveDataDir((dir_ / "shared" / "a" / "b").string());
  ASSERT_TRUE(d.ok()) << d.error;
  for (auto p : {dir_ / "shared" / "a", dir_ / "shared" / "a" / "b"}) {
    struct stat st {};
    ASSERT_EQ(stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  struct stat st {};
  stat((dir_ / "shared").c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(DataDirTest, APathThroughAFileIsReportedNotThrown) {
  std::ofstream(dir_ / "file") << "x";
  LogRecorder log;
  // The file is first the target itself, then a parent of it.
  for (auto p : {dir_ / "file", dir_ / "file" / "deeper"}) {
    DataDir d = ResolveDataDir(p.string());
    EXPECT_FALSE(d.ok());
    EXPECT_NE(d.error.find("is not a directory"), std::string::npos) << d.error;
    EXPECT_EQ(d.path, p.string()) << "the path is still given, for messages";
  }
  // One line for each of the two failed calls.
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
}  // namespace bl
