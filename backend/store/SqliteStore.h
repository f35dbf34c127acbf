#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace bl {

// The desktop progress store: one SQLite file, `progress.db` in the data directory.
//
// Layout (schema version 1, kept in PRAGMA user_version):
//
//   CREATE TABLE prefs(
//     key       TEXT PRIMARY KEY NOT NULL,
//     int_value INTEGER CHECK (int_value BETWEEN -2147483648 AND 2147483647),
//     str_value TEXT,
//     CHECK ((int_value IS NULL) <> (str_value IS NULL)))
//
// Each row holds exactly one of the two values. As with MemoryStore the last write decides
// a key's type: SetString on a key that held an integer replaces it, and the integer then
// reads as absent (FindInt returns nothing, GetInt the default).
//
// Durability: WAL journal with synchronous=FULL, one transaction per write. Every Set is
// on disk (the WAL fsynced) when it returns, so a crash or power cut right after a write
// loses nothing. Keys and values only ever travel as bound parameters.
//
// Opening never fails, and never waits on or follows what is not a plain file:
// - a FIFO, device or directory where the file (or its -wal, -shm, -journal) should be is
//   refused with a log line and the store runs in memory; a symbolic link is followed only
//   to a file in the same folder;
// - a file that is not a database, is damaged, or holds tables of another layout is renamed
//   aside to `progress.db.corrupt-YYYYMMDD-HHMMSS` (its -wal with it), with a log line, and a
//   fresh store is created in its place;
// - a place that cannot be opened or written (read-only, missing permissions, a path through
//   a file) is logged and the store runs in memory for the session; a readable file is
//   copied into memory first so the player keeps what was saved (from a read-only folder
//   too, where SQLite cannot make its -shm file, by opening the file as immutable).
// A write that fails later (disk full, the file locked for too long) is logged and its value
// kept in memory for the rest of the session.
//
// Reads go to the database every time, so changes made by `bayline prefs` while the game is
// running are seen. Main thread only.
class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* kFileName = "progress.db";
  static constexpr int kSchemaVersion = 1;

  struct Options {
    // How long a write waits for another process (the prefs tool, a second game) holding
    // the file's write lock before it gives up.
    int busyTimeoutMs = 1000;
    // Tests: called inside each Commit, after the write of change i ("write") and before
    // the commit ("commit"), so that a test can kill the process between the steps.
    std::function<void(std::string_view step, size_t index)> commitHook = {};
  };

  explicit SqliteStore(const std::string& path);
  SqliteStore(const std::string& path, Options options);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // The store of the data directory: `dataDir`/progress.db; in memory when `dataDir` is
  // empty (no data directory could be found).
  static std::unique_ptr<SqliteStore> OpenInDataDir(const std::string& dataDir);

  std::optional<int32_t> FindInt(std::string_view key) const override;
  std::optional<std::string> FindString(std::string_view key) const override;
  void SetInt(std::string_view key, int32_t value) override;
  void SetString(std::string_view key, std::string_view value) override;
  std::vector<Entry> All() const override;
  // One SQLite transaction: a kill at any moment leaves all of the changes or none.
  bool Commit(std::span<const Change> changes) override;

  // As SetInt / SetString, telling whether the value reached the disk (tools report it).
  bool TrySetInt(std::string_view key, int32_t value);
  bool TrySetString(std::string_view key, std::string_view value);

  // False when the store fell back to memory: nothing of this session will be saved.
  bool persistent() const { return persistent_; }
  // In memory, but holding what the file held (it could be read, not written).
  bool readCopy() const { return readCopy_; }
  // The absolute path of the file (also when it could not be opened); empty when none.
  const std::string& path() const { return path_; }
  // Why the file is not used ("" when it is).
  const std::string& problem() const { return problem_; }
  // Where a damaged file was moved at open; empty when none was.
  const std::string& setAsidePath() const { return setAsidePath_; }

 private:
  enum class OpenResult { Ok, Damaged, Unavailable };
  using Value = Entry::Value;

  OpenResult OpenFile(std::string& why);
  bool CreateOrCheckLayout(std::string& why, bool& damaged);
  bool OpenMemory(bool copyFromFile);
  bool CopyFileIntoMemory();
  bool Prepare(std::string& why);
  void SetAside(const std::string& why);
  void Close();
  bool Write(std::string_view key, const Value& value);
  int Step(std::string_view key, const Value& value);
  bool CheckPlace(std::string& why);
  std::optional<Value> Read(std::string_view key) const;

  std::string path_;
  Options options_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* setInt_ = nullptr;
  sqlite3_stmt* setString_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  bool persistent_ = false;
  bool readCopy_ = false;
  std::string setAsidePath_;
  std::string problem_;
  // Values whose write failed, served for the rest of the session.
  std::map<std::string, Value, std::less<>> unsaved_;
};

}  // namespace bl
