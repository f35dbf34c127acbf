/*
 * Runs the prefs command line in-process through RunPrefsTool and checks its exit code, standard
 * output and error text separately. The fixture gives each test a fresh temporary directory, so
 * commands within one test share state only through the store file kept there. The tests tell four
 * exit codes apart: 0 for success, 1 for a key that is absent, 2 for a usage error and 3 for save
 * data that cannot be opened or written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/PrefsTool.h"
#include "backend/store/SqliteStore.h"
#include "engine/core/Log.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

class PrefsToolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // mkdtemp replaces the X's in place, so it needs a mutable string, and dir_ can be set only
    // after it succeeds.
    std::string tmpl = (fs::temp_directory_path() / "bayline-prefs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    fs::remove_all(dir_);
  }

  struct Run {
    int code;
    std::string out;
    std::string err;
  };
  // An empty dir stands for the fixture's own directory, so an empty path never reaches the tool.
  Run Prefs(std::vector<std::string> args, std::string dir = "") {
    std::ostringstream out, err;
    int code = RunPrefsTool(args, dir.empty() ? dir_.string() : dir, out, err);
    return {code, out.str(), err.str()};
  }

  fs::path dir_;
};

// One session of a level tester, command by command.
TEST_F(PrefsToolTest, CommandsReadAndWriteTheGamesStore) {
  struct Step {
    std::vector<std::string> args;
    int code;
    std::string out;
    // Matched as a substring: an empty one matches whatever the command printed.
    std::string errPart;
  };
  // The steps run in order on one store, so each sees what earlier ones wrote. After "--", "--odd
  // key" is a key and not an option. The list is in byte order ('-', then 'L', then 'c'), with
  // text quoted and escaped and integers bare.
  const std::vector<Step> steps{
      {{"list"}, 0, "", ""},
      {{"get", "coins"}, 1, "", "no key \"coins\""},
      {{"set", "coins", "500"}, 0, "", ""},
      {{"get", "coins"}, 0, "500\n", ""},
      {{"set", "coins", "-2147483648"}, 0, "", ""},
      {{"get", "coins"}, 0, "-2147483648\n", ""},
      {{"set", "dockyardUnlocked", "yes", "--string"}, 0, "", ""},
      {{"set", "--string", "Level1", "Clear"}, 0, "", ""},
      {{"set", "--string", "--", "--odd key", "say \"hi\"\tthere"}, 0, "", ""},
      {{"set", "five", "5", "--string"}, 0, "", ""},
      {{"get", "dockyardUnlocked"}, 0, "yes\n", ""},
      {{"list"},
       0,
       "--odd key\t\"say \\\"hi\\\"\\tthere\"\n"
       "Level1\t\"Clear\"\n"
       "coins\t-2147483648\n"
       "dockyardUnlocked\t\"yes\"\n"
       "five\t\"5\"\n",
       ""},
  };
  for (auto& s : steps) {
    std::string line;
    for (auto& a : s.args) line += a + " ";
    SCOPED_TRACE(line);
    Run r = Prefs(s.args);
    EXPECT_EQ(r.code, s.code);
    EXPECT_EQ(r.out, s.out);
    EXPECT_NE(r.err.find(s.errPart), std::string::npos) << r.err;
  }

  // The game opens the same file and sees it all.
  SqliteStore game((dir_ / SqliteStore::kFileName).string());
  EXPECT_EQ(game.GetInt("coins"), INT32_MIN);
  EXPECT_EQ(game.GetString("Level1"), "Clear");
  // "five" was set with --string, so it holds the text 5 and an integer lookup finds nothing.
  EXPECT_EQ(game.FindInt("five"), std::nullopt);
}

TEST_F(PrefsToolTest, UsageErrorsExplainThemselvesAndChangeNothing) {
  // 2147483648 is one more than a 32-bit int holds, so it is refused, not wrapped.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
      {{}, "a command is needed"},
      {{"frobnicate"}, "unknown command \"frobnicate\""},
      {{"list", "extra"}, "list takes no arguments"},
      {{"get"}, "get needs one KEY"},
      {{"get", "a", "b"}, "get needs one KEY"},
      {{"set", "coins"}, "set needs KEY and VALUE"},
      {{"set", "coins", "5", "6"}, "set needs KEY and VALUE"},
      {{"set", "coins", "2147483648"}, "not a whole number"},
      {{"set", "coins", "12abc"}, "not a whole number"},
      {{"set", "coins", ""}, "not a whole number"},
      {{"set", "coins", "+5"}, "not a whole number"},
      {{"set", "coins", "5.0"}, "add --string"},
      {{"set", "", "5"}, "KEY cannot be empty"},
      {{"get", ""}, "KEY cannot be empty"},
  };
  for (auto& [args, part] : cases) {
    Run r = Prefs(args);
    EXPECT_EQ(r.code, 2) << part;
    EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("(see bayline prefs --help)\n"), std::string::npos) << r.err;
    // The first newline being the last character means exactly one line was printed.
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(dir_ / SqliteStore::kFileName)) << "nothing was opened";

  Run help = Prefs({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, PrefsToolUsage());
}

TEST_F(PrefsToolTest, SaveDataThatCannotBeOpenedIsAnErrorNotAnEmptyList) {
  // A regular file stands where the directory should be, so no store can exist beneath it.
  std::ofstream(dir_ / "file") << "x";
  for (auto args :
       std::vector<std::vector<std::string>>{{"list"}, {"get", "coins"}, {"set", "coins", "5"}}) {
    Run r = Prefs(args, (dir_ / "file").string());
    EXPECT_EQ(r.code, 3) << args[0];
    EXPECT_NE(r.err.find("cannot open the save data"), std::string::npos);
  }
  // Said once, with the store's reason.
  fs::create_directories(dir_ / "loop");
  // The two links name each other, so resolving the store's path never reaches a file.
  fs::create_symlink("other.db", dir_ / "loop" / SqliteStore::kFileName);
  fs::create_symlink(SqliteStore::kFileName, dir_ / "loop" / "other.db");
  Run r = Prefs({"get", "coins"}, (dir_ / "loop").string());
  EXPECT_EQ(r.code, 3);
  EXPECT_NE(r.err.find("cannot open the save data at"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("(it is a symbolic link that loops)\n"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
  EXPECT_EQ(Prefs({"list"}, "").code, 0) << "the fixture's own directory still works";
}

// A folder that cannot be written still answers list and get; set says it cannot save.
TEST_F(PrefsToolTest, AReadOnlyFolderIsReadButNotWritten) {
  // The store must exist before write permission goes.
  ASSERT_EQ(Prefs({"set", "coins", "700"}).code, 0);
  // mkdtemp's folder is open to its owner alone; read and search for others let the child below in
  // after it gives up root.
  const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  fs::permissions(dir_, readOnly);
  fs::permissions(dir_ / SqliteStore::kFileName, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // The body runs in a child process, so setuid leaves the test's own process as it was. Status 9
  // means root could not be dropped, 1 that a check failed.
  EXPECT_EXIT(
      {
        if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(9);  // root writes anywhere
        Run get = Prefs({"get", "coins"});
        Run set = Prefs({"set", "coins", "5"});
        std::_Exit(get.code == 0 && get.out == "700\n" && set.code == 3 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  // TearDown needs write permission here to delete the store.
  fs::permissions(dir_, fs::perms::owner_all);
}

}  // namespace
}  // namespace bl
