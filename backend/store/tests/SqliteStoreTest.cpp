/*
 * Exercises the store against real files in a fresh temporary directory per test. Damaged,
 * foreign, locked, linked and write-protected files are made by hand or through a raw SQLite
 * connection, and the tests then look at the stored values, at the log lines caught by a
 * LogRecorder and at the bytes left on disk. Cases that kill the process or give up root run in a
 * child, so the test runner itself survives. What was saved is usually judged by a second store on
 * the same path, since the first could be answering from its session map.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "backend/store/SqliteStore.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Runs SQL on a file with a connection of its own, as another program would.
void RawSql(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  // ASSERT_EQ only leaves this helper, not the calling test. The connection is closed before
  // returning, so the store under test meets no lock from it.
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

bool AnyLineContains(const LogRecorder& log, std::string_view part) {
  for (auto& l : log.lines()) {
    if (l.find(part) != std::string::npos) return true;
  }
  return false;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    // mkdtemp replaces the six X characters inside the buffer, so dir_ must be taken from tmpl
    // after the call.
    std::string tmpl = (fs::temp_directory_path() / "bayline-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / SqliteStore::kFileName;
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    fs::remove_all(dir_);
  }

  fs::path dir_;
  fs::path file_;
};

TEST_F(SqliteStoreTest, AbsentKeysReadTheirDefaults) {
  SqliteStore s(file_.string());
  ASSERT_TRUE(s.persistent());
  EXPECT_EQ(s.GetInt("coins"), 0);
  EXPECT_EQ(s.GetInt("coins", 7), 7);
  EXPECT_EQ(s.GetString("dockyardUnlocked"), "");
  EXPECT_EQ(s.GetString("dockyardUnlocked", "no"), "no");
  EXPECT_FALSE(s.HasKey("coins"));
  EXPECT_TRUE(s.All().empty());
}

TEST_F(SqliteStoreTest, ValuesRoundTripAndSurviveReopening) {
  // Nine integers and seven strings, so All must list 16 rows. They take in both ends of the
  // 32-bit range, the empty key, and SQL text that would change a statement if it were pasted in.
  // The lengths 12 and 4 are given for the strings with a NUL inside because a plain literal would
  // stop at it.
  const std::vector<std::pair<std::string, int32_t>> ints{
      {"coins", 0},        {"Music", 1},       {"neg", -1},
      {"min", INT32_MIN},  {"max", INT32_MAX}, {"key with spaces", 42},
      {"' OR 1=1; --", 5}, {"ключ", 9},        {"", 3}};
  const std::vector<std::pair<std::string, std::string>> strings{
      {"empty", ""},
      {"quotes", "it's \"quoted\" \\ and 'single'"},
      {"unicode", "Ünïcødé 日本語 🚗"},
      {"controls", "line\nbreak\ttab\r"},
      {"nul", std::string("before\0after", 12)},
      {"injection", "x'); DROP TABLE prefs; --"},
      {std::string("k\0ey", 4), "nul in the key"}};

  {
    SqliteStore s(file_.string());
    for (auto& [k, v] : ints) s.SetInt(k, v);
    for (auto& [k, v] : strings) s.SetString(k, v);
    for (auto& [k, v] : ints) EXPECT_EQ(s.FindInt(k), v) << k;
    for (auto& [k, v] : strings) EXPECT_EQ(s.FindString(k), v) << k;
  }
  SqliteStore s(file_.string());
  ASSERT_TRUE(s.persistent());
  for (auto& [k, v] : ints) EXPECT_EQ(s.FindInt(k), v) << k;
  for (auto& [k, v] : strings) EXPECT_EQ(s.FindString(k), v) << k;
  EXPECT_EQ(s.All().size(), ints.size() + strings.size());
}

// The engine's in-memory store is the reference: both must agree on every sequence.
TEST_F(SqliteStoreTest, LastWriteDecidesTheTypeAsInMemory) {
  SqliteStore sql(file_.string());
  MemoryStore mem;
  auto both = [&](auto&& f) {
    f(static_cast<KeyValueStore&>(sql));
    f(static_cast<KeyValueStore&>(mem));
  };
  // k ends as text, j as an integer and i as 2. Both stores must also forget the value of the
  // earlier type, so GetInt("k", 9) falls back to 9 and not to the old 5.
  both([](KeyValueStore& s) {
    s.SetInt("k", 5);
    s.SetString("k", "five");
    s.SetString("j", "x");
    s.SetInt("j", -2);
    s.SetInt("i", 1);
    s.SetInt("i", 2);
  });
  for (KeyValueStore* s : {static_cast<KeyValueStore*>(&sql), static_cast<KeyValueStore*>(&mem)}) {
    EXPECT_EQ(s->FindInt("k"), std::nullopt);
    EXPECT_EQ(s->GetInt("k", 9), 9);
    EXPECT_EQ(s->GetString("k"), "five");
    EXPECT_EQ(s->FindString("j"), std::nullopt);
    EXPECT_EQ(s->GetInt("j"), -2);
    EXPECT_EQ(s->GetInt("i"), 2);
    EXPECT_TRUE(s->HasKey("k"));
  }
  auto a = sql.All();
  auto b = mem.All();
  ASSERT_EQ(a.size(), b.size());
  // Compared by index, so the two stores must agree on order as well as content.
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].key, b[i].key);
    EXPECT_EQ(a[i].isString, b[i].isString);
    EXPECT_EQ(a[i].intValue, b[i].intValue);
    EXPECT_EQ(a[i].stringValue, b[i].stringValue);
  }
}

// A process that dies right after a write, without closing anything, loses nothing.
TEST_F(SqliteStoreTest, EachWriteIsDurableWithoutAClose) {
  enum class Death { Exit, Kill };
  for (Death death : {Death::Exit, Death::Kill}) {
    SCOPED_TRACE(death == Death::Exit ? "_exit" : "SIGKILL");
    fs::remove(file_);
    // A different number in each round, so the second cannot pass on what the first left behind.
    const int32_t coins = death == Death::Exit ? 1234 : 5678;
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Allocated and leaked, so no destructor closes the database; _exit and SIGKILL also skip
      // the exit handlers the child inherited from the test runner.
      auto* s = new SqliteStore(file_.string());  // never closed
      s->SetInt("coins", coins);
      s->SetString("Level3", "Clear");
      if (death == Death::Kill) raise(SIGKILL);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    SqliteStore s(file_.string());
    EXPECT_TRUE(s.persistent());
    EXPECT_TRUE(s.setAsidePath().empty());
    EXPECT_EQ(s.GetInt("coins"), coins);
    EXPECT_EQ(s.GetString("Level3"), "Clear");
  }
}

TEST_F(SqliteStoreTest, AFileThatIsNotAProgressStoreIsSetAsideAndPlayGoesOn) {
  // A real store big enough to span many pages, for the truncated case.
  std::string fullStore;
  {
    fs::path big = dir_ / "big.db";
    {
      SqliteStore s(big.string());
      for (int i = 0; i < 400; ++i) s.SetString("Level" + std::to_string(i), std::string(200, 'x'));
    }
    // The inner block has closed the store by now, which folds the log into big.db, so the main
    // file alone holds the 400 texts of 200 characters, about 80000 bytes.
    fullStore = ReadFile(big);
    ASSERT_GT(fullStore.size(), 40000u);
  }

  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool setAside;
  };
  // An SQLite header is 100 bytes, so 60 cannot open as a database. A zero-length file is a valid
  // empty database and simply gets the table. The older table lacks the CHECKs and a version
  // number but has the three expected columns, so its 300 coins are kept.
  const std::vector<Case> cases{
      {"garbage bytes", [](auto& p) { WriteFile(p, "this is not a database, just some words\n"); },
       true},
      {"half a header", [&](auto& p) { WriteFile(p, fullStore.substr(0, 60)); }, true},
      {"truncated", [&](auto& p) { WriteFile(p, fullStore.substr(0, fullStore.size() / 2)); },
       true},
      {"another program's database",
       [](auto& p) { RawSql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }, true},
      {"prefs of another layout",
       [](auto& p) { RawSql(p, "CREATE TABLE prefs(name TEXT, value BLOB)"); }, true},
      {"empty file", [](auto& p) { WriteFile(p, ""); }, false},
      {"older version of the layout",
       [](auto& p) {
         RawSql(p,
                "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, "
                "str_value TEXT); INSERT INTO prefs VALUES('coins', 300, NULL)");
       },
       false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto& e : fs::directory_iterator(dir_)) {
      if (e.path().filename() != "big.db") fs::remove(e.path());
    }
    c.make(file_);
    // Taken before the store opens; comparing it with the set-aside file shows that the checks
    // wrote nothing to it.
    const std::string before = ReadFile(file_);
    LogRecorder log;
    {
      SqliteStore s(file_.string());
      EXPECT_TRUE(s.persistent());
      EXPECT_EQ(!s.setAsidePath().empty(), c.setAside);
      EXPECT_EQ(AnyLineContains(log, "is not a valid progress store"), c.setAside);
      if (c.setAside) {
        EXPECT_TRUE(AnyLineContains(log, s.setAsidePath()));
        EXPECT_EQ(ReadFile(s.setAsidePath()), before) << "the damaged file is kept as it was";
        EXPECT_NE(s.setAsidePath().find("progress.db.corrupt-"), std::string::npos);
        EXPECT_TRUE(s.All().empty());
      } else {
        EXPECT_EQ(s.GetInt("coins"), std::string(c.name) == "empty file" ? 0 : 300);
      }
      // The store must be usable after either outcome; the second open then finds a valid file,
      // sets nothing aside and reads 100.
      s.SetInt("coins", 100);
    }
    SqliteStore again(file_.string());
    EXPECT_TRUE(again.setAsidePath().empty());
    EXPECT_EQ(again.GetInt("coins"), 100);
  }
}

TEST_F(SqliteStoreTest, TwoDamagedFilesInOneSecondAreBothKept) {
  WriteFile(file_, "first");
  // The temporary store closes at the end of the statement, after its path has been copied. Both
  // runs normally fall in one second, where the second name gets a -2; if the clock ticks in
  // between, the names differ anyway and the test still holds.
  std::string a = SqliteStore(file_.string()).setAsidePath();
  fs::remove(file_);
  fs::remove(file_.string() + "-wal");
  fs::remove(file_.string() + "-shm");
  WriteFile(file_, "second");
  std::string b = SqliteStore(file_.string()).setAsidePath();
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b) << "the second file must not overwrite the first";
  EXPECT_EQ(ReadFile(a), "first");
  EXPECT_EQ(ReadFile(b), "second");
}

TEST_F(SqliteStoreTest, AnUnusablePlaceFallsBackToMemory) {
  // A regular file stands where a folder is needed, so the open fails for root as well, unlike
  // with a permission bit.
  WriteFile(dir_ / "notadir", "x");
  LogRecorder log;
  SqliteStore s((dir_ / "notadir" / SqliteStore::kFileName).string());
  EXPECT_FALSE(s.persistent());
  EXPECT_TRUE(s.setAsidePath().empty());
  EXPECT_TRUE(AnyLineContains(log, "cannot save to")) << "the player is told";
  // The value does go into the in-memory database, as the reads below show; false only says that
  // it is not on disk.
  EXPECT_FALSE(s.TrySetInt("coins", 5)) << "a write that cannot be saved is not a success";
  s.SetString("Level1", "Clear");
  EXPECT_EQ(s.GetInt("coins"), 5);
  EXPECT_EQ(s.GetString("Level1"), "Clear");
  EXPECT_EQ(s.All().size(), 2u);
  EXPECT_EQ(ReadFile(dir_ / "notadir"), "x");

  // No data directory at all: not a file in the working directory.
  auto none = SqliteStore::OpenInDataDir("");
  EXPECT_FALSE(none->persistent());
  EXPECT_TRUE(none->path().empty());
  EXPECT_FALSE(fs::exists(SqliteStore::kFileName));
}

TEST_F(SqliteStoreTest, AReadOnlyFileIsPlayedFromACopyInMemory) {
  {
    SqliteStore s(file_.string());
    s.SetInt("coins", 700);
  }
  fs::permissions(file_, fs::perms::owner_read);
  // EXPECT_EXIT runs the block in a child, so the ids it gives up stay unchanged here. The group
  // is changed before the user, since afterwards the right to do so is gone. Exit code 3 means the
  // ids could not be changed, 1 that a check failed.
  EXPECT_EXIT(
      {
        // Root writes to read-only files: the check runs as nobody, who owns the folder and
        // the file as a player owns theirs.
        if (geteuid() == 0 && (chown(dir_.c_str(), 65534, 65534) != 0 || chown(file_.c_str(), 65534, 65534) != 0 ||
                               setgid(65534) != 0 || setuid(65534) != 0)) {
          std::_Exit(3);
        }
        LogRecorder log;
        SqliteStore s(file_.string());
        bool ok = !s.persistent() && AnyLineContains(log, "playing on a copy in memory") && s.GetInt("coins") == 700;
        s.SetInt("coins", 800);
        ok = ok && s.GetInt("coins") == 800;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  fs::permissions(file_, fs::perms::owner_all);
}

// The prefs tool and the game may have the file open together.
TEST_F(SqliteStoreTest, SharesTheFileWithAnotherProcessAndKeepsAWriteThatCouldNotBeSaved) {
  // With no timeout a locked write fails at once instead of waiting the default 1000 ms.
  SqliteStore game(file_.string(), {.busyTimeoutMs = 0});
  SqliteStore tool(file_.string());
  tool.SetInt("coins", 9000);
  EXPECT_EQ(game.GetInt("coins"), 9000) << "reads see other writers";

  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &lock), SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock but lets readers go on, so only game's write is held up.
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogRecorder log;
  EXPECT_FALSE(game.TrySetInt("coins", 9100));
  EXPECT_TRUE(AnyLineContains(log, "could not save \"coins\""));
  EXPECT_EQ(game.GetInt("coins"), 9100) << "the session keeps its own write";
  sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(lock);

  // Saving 9200 also drops 9100 from the session map. If it stayed, game would keep answering 9100
  // after tool writes 1.
  EXPECT_TRUE(game.TrySetInt("coins", 9200));
  EXPECT_EQ(tool.GetInt("coins"), 9200);
  tool.SetInt("coins", 1);
  EXPECT_EQ(game.GetInt("coins"), 1) << "once saved, the session map no longer shadows the file";
}

}  // namespace
}  // namespace bl

namespace bl {
namespace {

class SqliteStoreFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetConsoleEnabled(false);
    std::string tmpl = (fs::temp_directory_path() / "bayline-store-files-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    file_ = dir_ / SqliteStore::kFileName;
  }
  void TearDown() override {
    Log::SetConsoleEnabled(true);
    // One test takes write permission from the folder; without it back, remove_all could not
    // delete the contents.
    fs::permissions(dir_, fs::perms::owner_all);
    fs::remove_all(dir_);
  }
  fs::path dir_, file_;
};

// A level's progress and its coins go in one transaction: killed at any step of it, the
// file holds both or neither.
TEST_F(SqliteStoreFilesTest, AKillDuringACommitLeavesAllOrNothing) {
  const std::vector<KeyValueStore::Change> clear = {KeyValueStore::Change::Int("DrivingLevelsUnlocked", 3),
                                                    KeyValueStore::Change::Int("coins", 1300)};
  // The first two rows die after change 0 and after change 1, the third with both written but
  // COMMIT not yet run; its index is 2, the number of changes. The last matches no hook call, so
  // the child is killed after Commit has returned, and only then must 3 and 1300 be in the file.
  struct Case {
    const char* step;
    size_t index;  // SIZE_MAX: killed once Commit has returned
    bool written;
  } cases[] = {{"write", 0, false}, {"write", 1, false}, {"commit", 2, false}, {"", SIZE_MAX, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.step) + " " + std::to_string(c.index));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    {
      SqliteStore before(file_.string());
      before.SetInt("DrivingLevelsUnlocked", 2);
      before.SetInt("coins", 1000);
    }
    // Whichever raise is reached, the child ends by SIGKILL, so this check cannot tell the cases
    // apart; the values read below do.
    EXPECT_EXIT(
        {
          SqliteStore::Options o;
          o.commitHook = [&](std::string_view step, size_t i) {
            if (step == c.step && i == c.index) std::raise(SIGKILL);
          };
          SqliteStore s(file_.string(), o);
          s.Commit(clear);
          std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    SqliteStore after(file_.string());
    EXPECT_EQ(after.GetInt("DrivingLevelsUnlocked"), c.written ? 3 : 2);
    EXPECT_EQ(after.GetInt("coins"), c.written ? 1300 : 1000);
  }
}

TEST_F(SqliteStoreFilesTest, ACommitThatCannotBeSavedWritesNothingAndSaysSo) {
  SqliteStore game(file_.string(), {.busyTimeoutMs = 0});
  game.SetInt("coins", 100);
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogRecorder log;
  const std::vector<KeyValueStore::Change> clear = {KeyValueStore::Change::Int("OneTouchLevelsUnlocked", 1),
                                                    KeyValueStore::Change::Int("coins", 200)};
  EXPECT_FALSE(game.Commit(clear));
  // One line for the whole group, naming both keys, not one per change.
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("could not save \"OneTouchLevelsUnlocked\", \"coins\""), std::string::npos)
      << log.lines()[0];
  EXPECT_EQ(game.GetInt("coins"), 200) << "the session keeps them";
  sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(lock);
  // A separate store does not have game's session map, so it shows the file: still 100 while game
  // answers 200.
  EXPECT_EQ(SqliteStore(file_.string()).GetInt("coins"), 100) << "and the file has neither";
  EXPECT_TRUE(game.Commit(clear));
  EXPECT_EQ(SqliteStore(file_.string()).GetInt("OneTouchLevelsUnlocked"), 1);
}

// What is not a plain file where the save should be is refused, never waited on (a FIFO
// would block an open for ever) and never followed out of the folder.
TEST_F(SqliteStoreFilesTest, OnlyAPlainFileInItsFolderIsUsed) {
  fs::path outside = dir_ / "elsewhere";
  fs::create_directories(outside);
  // message is part of the expected log line. The link up and back in resolves to real.db in the
  // same folder, so it is accepted although its text starts with "..", while elsewhere lies below
  // the folder and still counts as outside. real.db does not exist yet when the links are made.
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* message;  // "" when the store is used
  } cases[] = {
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(file_.c_str(), 0600), 0); }, "(it is not a regular file)"},
      {"a directory", [&] { fs::create_directory(file_); }, "(it is not a regular file)"},
      {"a FIFO for the log", [&] { ASSERT_EQ(mkfifo((file_.string() + "-wal").c_str(), 0600), 0); },
       "-wal is not a regular file)"},
      {"a link out of the folder", [&] { fs::create_symlink(outside / "progress.db", file_); },
       "(it is a symbolic link that leads out of its folder)"},
      {"a link up and back in", [&] { fs::create_symlink("../" + dir_.filename().string() + "/real.db", file_); },
       ""},
      {"a link beside it", [&] { fs::create_symlink("real.db", file_); }, ""},
      {"a link in a loop", [&] {
         fs::create_symlink("loop.db", file_);
         fs::create_symlink(SqliteStore::kFileName, dir_ / "loop.db");
       }, "(it is a symbolic link that loops)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir_);
    fs::create_directories(outside);
    c.make();
    LogRecorder log;
    {
      SqliteStore s(file_.string());
      EXPECT_EQ(s.persistent(), *c.message == '\0');
      s.SetInt("coins", 5);
      EXPECT_EQ(s.GetInt("coins"), 5);
    }
    if (*c.message) {
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_NE(log.lines()[0].find(c.message), std::string::npos) << log.lines()[0];
      EXPECT_NE(log.lines()[0].find("progress will not be saved"), std::string::npos);
      EXPECT_FALSE(fs::exists(outside / "progress.db"));
    } else {
      EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
      // Opened by its own name, real.db must hold the value, which shows that the store wrote to
      // the link's target and did not replace the link.
      EXPECT_EQ(SqliteStore((dir_ / "real.db").string()).GetInt("coins"), 5);
    }
  }
}

// A folder the player cannot write to (a read-only mount, a copied profile) still gives
// the progress back, with one line saying it will not be saved.
TEST_F(SqliteStoreFilesTest, AReadOnlyFolderIsStillRead) {
  {
    SqliteStore s(file_.string());
    s.SetInt("coins", 700);
    s.SetInt("DrivingLevelsUnlocked", 4);
  }
  // Read and execute for everyone lets an unprivileged user enter the folder and read the file,
  // while without root no file can be created in it, not even the -shm that reading a WAL database
  // takes.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EXIT(
      {
        // Root writes anywhere: the check runs as nobody.
        if (geteuid() == 0 && setuid(65534) != 0) std::_Exit(3);
        LogRecorder log;
        SqliteStore s(file_.string());
        bool ok = !s.persistent() && s.GetInt("coins") == 700 && s.GetInt("DrivingLevelsUnlocked") == 4 &&
                  log.lines().size() == 1 && log.lines()[0].find("progress will not be saved") != std::string::npos;
        s.SetInt("coins", 800);
        ok = ok && s.GetInt("coins") == 800;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace bl
