/*
 * Keeps named integers and texts in one SQLite table, and in an in-memory database when the file
 * cannot be used. The constructor settles which: it vets the path, opens and checks the file,
 * moves a damaged one aside and tries once more, and otherwise opens memory, with the file's rows
 * copied in if possible. The same prepared statements then serve either database; they belong to
 * the open connection, so they are compiled last and finalized before it closes. A write that
 * fails lands in a session map that reads consult first, until a later write of that key succeeds.
 */
#include "backend/store/SqliteStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <set>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// Only a row with exactly one value passes: (5, NULL) compares 0 <> 1, while (NULL, NULL) compares
// 1 <> 1 and is refused. IF NOT EXISTS covers another process that created the table while this
// one waited for the lock.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs("
    "key TEXT PRIMARY KEY NOT NULL, "
    "int_value INTEGER CHECK (int_value BETWEEN -2147483648 AND 2147483647), "
    "str_value TEXT, "
    "CHECK ((int_value IS NULL) <> (str_value IS NULL)))";

constexpr const char* kSelect = "SELECT int_value, str_value FROM prefs WHERE key = ?1";
// An upsert that also clears the other column. Without str_value = NULL, an integer written over a
// text row would leave both columns filled and break the table's CHECK.
constexpr const char* kSetInt =
    "INSERT INTO prefs(key, int_value, str_value) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, str_value = NULL";
constexpr const char* kSetString =
    "INSERT INTO prefs(key, int_value, str_value) VALUES(?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, str_value = excluded.str_value";
constexpr const char* kAll = "SELECT key, int_value, str_value FROM prefs ORDER BY key";

// Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT. A lock or an I/O error does not count as damage, so it does
// not get the file renamed.
bool IsDamage(int rc) {
  rc &= 0xff;
  return rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
}

std::string ErrorOf(sqlite3* db, int rc) {
  const char* msg = db ? sqlite3_errmsg(db) : nullptr;
  return msg ? msg : sqlite3_errstr(rc);
}

// Runs `sql` and hands each row's first column (as text) to `row`. Returns the result code.
template <class F>
int Query(sqlite3* db, const char* sql, F&& row) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    const unsigned char* t = sqlite3_column_text(st, 0);
    row(std::string(t ? reinterpret_cast<const char*>(t) : ""), st);
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

std::string StampNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

// A file: URI for a path, for the query parameters that only URIs take.
std::string FileUri(const std::string& path) {
  std::string out = "file:";
  // Escapes the characters that have a meaning in a URI, plus spaces, control and non-ASCII bytes:
  // "/a b?c" becomes "file:/a%20b%3Fc". Slashes stay as they are.
  for (unsigned char c : path) {
    if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
      out += fmt::format("%{:02X}", static_cast<unsigned>(c));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void BindText(sqlite3_stmt* st, int index, std::string_view text) {
  sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

}  // namespace

SqliteStore::SqliteStore(const std::string& path) : SqliteStore(path, Options{}) {}

SqliteStore::SqliteStore(const std::string& path, Options options) : options_(options) {
  if (path.empty()) {
    OpenMemory(false);
    Log::Write("Progress store: there is no data directory; progress will not be saved");
    return;
  }
  // An absolute path can never be taken for an SQLite URI or a special name (":memory:").
  std::error_code ec;
  fs::path abs = fs::absolute(path, ec);
  path_ = (ec ? fs::path(path) : abs).lexically_normal().string();

  std::string why;
  if (!CheckPlace(why)) {
    // No copy is attempted here: reading the refused path would open the very thing CheckPlace
    // turned down.
    OpenMemory(false);
    problem_ = why;
    Log::Format("Progress store: cannot use {} ({}); playing on an empty store in memory, progress will not be saved",
                path_, why);
    return;
  }
  OpenResult r = OpenFile(why);
  bool damaged = r == OpenResult::Damaged;
  if (damaged) {
    Close();
    SetAside(why);
    if (!setAsidePath_.empty()) {
      damaged = false;
      r = OpenFile(why);
      if (r == OpenResult::Damaged) r = OpenResult::Unavailable;
    }
  }
  if (r == OpenResult::Ok) {
    persistent_ = true;
    return;
  }
  // damaged is still true only if the file could not be moved aside, and then its content is not
  // copied. Otherwise OpenMemory tries to bring the rows over and reports whether it did.
  bool copied = OpenMemory(!damaged);
  readCopy_ = copied;
  problem_ = why;
  Log::Format("Progress store: cannot save to {} ({}); {}, progress will not be saved", path_, why,
              copied ? "playing on a copy in memory" : "playing on an empty store in memory");
}

SqliteStore::~SqliteStore() { Close(); }

std::unique_ptr<SqliteStore> SqliteStore::OpenInDataDir(const std::string& dataDir) {
  // No directory must not mean a file in whatever the working directory happens to be.
  if (dataDir.empty()) return std::make_unique<SqliteStore>(std::string());
  return std::make_unique<SqliteStore>((fs::path(dataDir) / kFileName).string());
}

bool SqliteStore::CheckPlace(std::string& why) {
  // Links on the way to the folder are the user's business (a linked home or
  // ~/.local/share, a linked data folder): the file is opened by the folder's real path,
  // which SQLite's no-follow open asks for. Only what lies inside the folder is checked.
  std::error_code ec;
  const fs::path name = fs::path(path_).filename();
  fs::path folder = fs::canonical(fs::path(path_).parent_path(), ec);
  if (ec) folder = fs::path(path_).parent_path();  // absent or unreadable: the open says why
  // path_ changes here, and again below for a followed link, so the open, the rename in SetAside
  // and path() all use the resolved name. If /a links to /b, /a/progress.db becomes
  // /b/progress.db.
  path_ = (folder / name).string();
  struct stat st {};
  if (::lstat(path_.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    // Followed only to a file beside it: a link must not take saves out of the data folder.
    fs::path link = fs::read_symlink(path_, ec);
    fs::path target;
    // A relative link is resolved from the folder, not from the working directory.
    // weakly_canonical accepts a target that does not exist yet, so a link may name a file SQLite
    // is still to create.
    if (!ec) target = fs::weakly_canonical(link.is_absolute() ? link : folder / link, ec);
    if (ec) {
      why = ec == std::errc::too_many_symbolic_link_levels
                ? std::string("it is a symbolic link that loops")
                : "it is a symbolic link that cannot be followed (" + ec.message() + ")";
      return false;
    }
    if (target.parent_path() != folder) {
      why = "it is a symbolic link that leads out of its folder";
      return false;
    }
    path_ = target.string();
  }
  // The empty suffix checks the store file itself, by now the link's target if there was one.
  // Links among the companions are refused even when they stay in the folder.
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    std::string p = path_ + suffix;
    if (::lstat(p.c_str(), &st) != 0) continue;  // absent: SQLite makes it
    if (S_ISLNK(st.st_mode) && *suffix) {
      why = p + " is a symbolic link";
      return false;
    }
    if (!S_ISREG(st.st_mode)) {
      why = (*suffix ? p : std::string("it")) + " is not a regular file";
      return false;
    }
  }
  return true;
}

// The order matters: the read-only test, the integrity check and the layout check come before the
// switch to WAL changes the file, and the statements are compiled once the table exists. On
// failure db_ may be left open, and the caller closes it, directly or through OpenMemory. Only a
// Damaged result lets the constructor move the file.
SqliteStore::OpenResult SqliteStore::OpenFile(std::string& why) {
  int rc = sqlite3_open_v2(path_.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
  if (rc != SQLITE_OK) {
    why = ErrorOf(db_, rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, options_.busyTimeoutMs);
  // A read-write open of a write-protected file can succeed as read-only without an error, so this
  // has to be asked.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    why = "the file is read-only";
    return OpenResult::Unavailable;
  }

  // Look before anything writes: a file of someone else's must stay as it was.
  std::string check;
  rc = Query(db_, "PRAGMA quick_check(1)", [&](std::string s, sqlite3_stmt*) { check = s; });
  if (rc != SQLITE_OK) {
    why = ErrorOf(db_, rc);
    return IsDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
  }
  if (check != "ok") {
    why = "damaged: " + check;
    return OpenResult::Damaged;
  }
  bool damaged = false;
  if (!CreateOrCheckLayout(why, damaged)) {
    return damaged ? OpenResult::Damaged : OpenResult::Unavailable;
  }

  std::string mode;
  rc = Query(db_, "PRAGMA journal_mode=WAL", [&](std::string s, sqlite3_stmt*) { mode = s; });
  if (rc != SQLITE_OK || mode != "wal") {
    why = rc != SQLITE_OK ? ErrorOf(db_, rc) : "cannot use a write-ahead log";
    return OpenResult::Unavailable;
  }
  // FULL under WAL: the log is fsynced at each commit, so each write survives a power cut.
  rc = Exec(db_, "PRAGMA synchronous=FULL");
  if (rc != SQLITE_OK) {
    why = ErrorOf(db_, rc);
    return OpenResult::Unavailable;
  }
  return Prepare(why) ? OpenResult::Ok : OpenResult::Unavailable;
}

bool SqliteStore::CreateOrCheckLayout(std::string& why, bool& damaged) {
  std::set<std::string> tables;
  // The backslash makes the underscore literal. Unescaped it matches any character, and a table
  // called sqlitex would be skipped along with SQLite's own sqlite_ tables.
  int rc =
      Query(db_,
            "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' "
            "ESCAPE '\\'",
            [&](std::string s, sqlite3_stmt*) { tables.insert(std::move(s)); });
  if (rc != SQLITE_OK) {
    why = ErrorOf(db_, rc);
    damaged = IsDamage(rc);
    return false;
  }

  if (tables.empty()) {
    // IMMEDIATE so that two processes creating the same fresh file do not race.
    rc = Exec(db_, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Exec(db_, kCreateTable);
    if (rc == SQLITE_OK) rc = Exec(db_, "PRAGMA user_version = 1");
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      // The message is taken before ROLLBACK replaces it. The rollback ends a transaction that
      // failed partway; if BEGIN itself failed, it changes nothing.
      why = ErrorOf(db_, rc);
      Exec(db_, "ROLLBACK");
      damaged = IsDamage(rc);
      return false;
    }
    return true;
  }

  // A file of ours, maybe of an older version: the prefs table with its three columns, keyed
  // by name. Anything else cannot be read as progress.
  std::map<std::string, int> columns;  // name -> primary-key position
  if (tables.count("prefs")) {
    rc = Query(db_, "SELECT name, pk FROM pragma_table_info('prefs')",
               [&](std::string s, sqlite3_stmt* st) { columns[s] = sqlite3_column_int(st, 1); });
    if (rc != SQLITE_OK) {
      why = ErrorOf(db_, rc);
      damaged = IsDamage(rc);
      return false;
    }
  }
  // pk is the column's 1-based place in the primary key, 0 outside it. The comparison ignores
  // column types and CHECKs, so a table without the range CHECK gets through; Read and All
  // therefore test the range themselves, and 3000000000 reads as absent.
  const std::map<std::string, int> expected{{"key", 1}, {"int_value", 0}, {"str_value", 0}};
  if (columns != expected) {
    why = "it holds tables of another layout";
    damaged = true;
    return false;
  }
  int version = 0;
  Query(db_, "PRAGMA user_version",
        [&](std::string, sqlite3_stmt* st) { version = sqlite3_column_int(st, 0); });
  if (version < kSchemaVersion) {
    rc = Exec(db_, "PRAGMA user_version = 1");
    if (rc != SQLITE_OK) {
      why = ErrorOf(db_, rc);
      return false;
    }
  }
  return true;
}

// Replaces whatever is open with an in-memory database and returns true only if that holds the
// file's rows. False covers an empty store and also no database at all; in the latter case the
// statements are null and unsaved_ alone serves reads and writes.
bool SqliteStore::OpenMemory(bool copyFromFile) {
  Close();
  int rc = sqlite3_open_v2(
      ":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr);
  if (rc != SQLITE_OK) {
    // Nothing left but the session map.
    Close();
    return false;
  }
  bool copied = copyFromFile && CopyFileIntoMemory();
  std::string why;
  bool damaged = false;
  // A copy goes through the same layout check as a file. If it fails, the retry passes false, so
  // the recursion ends after one level.
  if (!CreateOrCheckLayout(why, damaged) || !Prepare(why)) {
    Close();
    // A readable file of another layout: start empty instead.
    if (copied) OpenMemory(false);
    return false;
  }
  return copied;
}

bool SqliteStore::CopyFileIntoMemory() {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return false;
  auto copy = [&](const std::string& name, int flags) {
    sqlite3* src = nullptr;
    bool done = false;
    if (sqlite3_open_v2(name.c_str(), &src, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | flags, nullptr) ==
        SQLITE_OK) {
      if (sqlite3_backup* b = sqlite3_backup_init(db_, "main", src, "main")) {
        done = sqlite3_backup_step(b, -1) == SQLITE_DONE;
        done = sqlite3_backup_finish(b) == SQLITE_OK && done;
      }
    }
    sqlite3_close_v2(src);
    return done;
  };
  // In a folder it cannot write to, SQLite cannot make the -shm file that reading a WAL
  // database takes; opened as immutable it reads the file as it lies.
  bool copied = copy(path_, 0) || copy(FileUri(path_) + "?immutable=1", SQLITE_OPEN_URI);
  if (!copied) {
    // A half copy is worse than none.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    sqlite3_open_v2(":memory:", &db_,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY, nullptr);
  }
  return copied;
}

bool SqliteStore::Prepare(std::string& why) {
  for (auto [sql, st] : {std::pair{kSelect, &select_}, std::pair{kSetInt, &setInt_},
                         std::pair{kSetString, &setString_}, std::pair{kAll, &all_}}) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
    if (rc != SQLITE_OK) {
      why = ErrorOf(db_, rc);
      return false;
    }
  }
  return true;
}

void SqliteStore::SetAside(const std::string& why) {
  std::string base = path_ + ".corrupt-" + StampNow();
  std::string aside = base;
  // A rename replaces an existing target, so a free name is looked for: if X is taken, X-2 and X-3
  // are tried next. The -wal name is tested too because that companion moves along.
  for (int n = 2; fs::exists(aside) || fs::exists(aside + "-wal"); ++n) {
    aside = base + "-" + std::to_string(n);
  }
  std::error_code ec;
  // The main file goes first: if this fails, the companions stay beside it and setAsidePath_ stays
  // empty, which the constructor reads as not moved.
  fs::rename(path_, aside, ec);
  if (ec) {
    Log::Format(
        "Progress store: {} is not a valid progress store ({}) and cannot be moved aside "
        "({})",
        path_, why, ec.message());
    return;
  }
  // The companions belong to the damaged file; a fresh store must not pick them up.
  for (const char* suffix : {"-wal", "-journal"}) {
    std::error_code e;
    if (fs::exists(path_ + suffix, e)) fs::rename(path_ + suffix, aside + suffix, e);
  }
  std::error_code e;
  fs::remove(path_ + "-shm", e);
  setAsidePath_ = aside;
  Log::Format(
      "Progress store: {} is not a valid progress store ({}); moved it to {} and started "
      "a fresh one",
      path_, why, aside);
}

// Can be called repeatedly, as the constructor and OpenMemory do: finalizing null does nothing and
// the pointers are cleared. Statements go first, because sqlite3_close_v2 keeps a connection alive
// until its last statement is finalized.
void SqliteStore::Close() {
  for (sqlite3_stmt** st : {&select_, &setInt_, &setString_, &all_}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

std::optional<SqliteStore::Value> SqliteStore::Read(std::string_view key) const {
  if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
  if (!select_) return std::nullopt;
  sqlite3_reset(select_);
  BindText(select_, 1, key);
  std::optional<Value> out;
  int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) {
    if (sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
      sqlite3_int64 v = sqlite3_column_int64(select_, 0);
      if (v >= INT32_MIN && v <= INT32_MAX) out = static_cast<int32_t>(v);
    } else if (sqlite3_column_type(select_, 1) != SQLITE_NULL) {
      auto* t = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
      out = std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(select_, 1)));
    }
  } else if (rc != SQLITE_DONE) {
    Log::Format("Progress store: cannot read \"{}\" ({})", key, ErrorOf(db_, rc));
  }
  // Left on its row, the statement would hold a read transaction open, and the write-ahead log
  // could not be fully recycled.
  sqlite3_reset(select_);
  sqlite3_clear_bindings(select_);
  return out;
}

// Binds and runs one upsert and returns SQLite's code, which is SQLITE_DONE on success. Called
// from Write, the step commits by itself; called from Commit, it joins the open transaction.
// Without a database the statement is null and the result is SQLITE_MISUSE.
int SqliteStore::Step(std::string_view key, const Value& value) {
  sqlite3_stmt* st = std::holds_alternative<int32_t>(value) ? setInt_ : setString_;
  if (!st) return SQLITE_MISUSE;
  sqlite3_reset(st);
  BindText(st, 1, key);
  if (auto* i = std::get_if<int32_t>(&value)) {
    sqlite3_bind_int64(st, 2, *i);
  } else {
    BindText(st, 2, std::get<std::string>(value));
  }
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc;
}

bool SqliteStore::Commit(std::span<const Change> changes) {
  int rc = db_ ? Exec(db_, "BEGIN IMMEDIATE") : SQLITE_MISUSE;
  for (size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i) {
    rc = Step(changes[i].key, changes[i].value);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    if (options_.commitHook) options_.commitHook("write", i);
  }
  if (rc == SQLITE_OK) {
    if (options_.commitHook) options_.commitHook("commit", changes.size());
    rc = Exec(db_, "COMMIT");
  }
  if (rc == SQLITE_OK) {
    for (const Change& c : changes) {
      if (auto it = unsaved_.find(c.key); it != unsaved_.end()) unsaved_.erase(it);
    }
    return true;
  }
  if (db_) {
    std::string why = ErrorOf(db_, rc);
    Exec(db_, "ROLLBACK");
    std::string keys;
    for (const Change& c : changes) keys += (keys.empty() ? "\"" : ", \"") + c.key + "\"";
    Log::Format("Progress store: could not save {} ({}); kept for this session only", keys, why);
  }
  // Every change goes to the map, including those whose step succeeded, since the rollback undid
  // them.
  for (const Change& c : changes) unsaved_.insert_or_assign(c.key, c.value);
  return false;
}

bool SqliteStore::Write(std::string_view key, const Value& value) {
  sqlite3_stmt* st = std::holds_alternative<int32_t>(value) ? setInt_ : setString_;
  int rc = Step(key, value);
  if (rc == SQLITE_DONE) {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    return true;
  }
  if (st) {
    Log::Format("Progress store: could not save \"{}\" ({}); it is kept for this session only", key,
                ErrorOf(db_, rc));
  }
  unsaved_.insert_or_assign(std::string(key), value);
  return false;
}

std::optional<int32_t> SqliteStore::FindInt(std::string_view key) const {
  auto v = Read(key);
  if (v) {
    if (auto* i = std::get_if<int32_t>(&*v)) return *i;
  }
  return std::nullopt;
}

std::optional<std::string> SqliteStore::FindString(std::string_view key) const {
  auto v = Read(key);
  if (v) {
    if (auto* s = std::get_if<std::string>(&*v)) return std::move(*s);
  }
  return std::nullopt;
}

void SqliteStore::SetInt(std::string_view key, int32_t value) { TrySetInt(key, value); }

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  TrySetString(key, value);
}

bool SqliteStore::TrySetInt(std::string_view key, int32_t value) {
  // Write also succeeds on an in-memory store, so persistent_ has to be true before the value
  // counts as on disk.
  return Write(key, value) && persistent_;
}

bool SqliteStore::TrySetString(std::string_view key, std::string_view value) {
  // The std::string gives BindText a non-null pointer even for an empty view; a null one would
  // bind NULL and break the table's CHECK.
  return Write(key, std::string(value)) && persistent_;
}

// Puts unsaved_ on top of the rows, so the list agrees with Read: with coins at 100 in the table
// and 200 unsaved, the entry is 200. The map keeps the merged keys sorted. If stepping fails, the
// rows read so far are still returned.
std::vector<KeyValueStore::Entry> SqliteStore::All() const {
  std::map<std::string, Value, std::less<>> rows;
  if (all_) {
    sqlite3_reset(all_);
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
      auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(all_, 0)));
      if (sqlite3_column_type(all_, 1) == SQLITE_INTEGER) {
        sqlite3_int64 v = sqlite3_column_int64(all_, 1);
        if (v >= INT32_MIN && v <= INT32_MAX) rows.emplace(std::move(key), static_cast<int32_t>(v));
      } else if (sqlite3_column_type(all_, 2) != SQLITE_NULL) {
        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(all_, 2));
        rows.emplace(std::move(key),
                     std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(all_, 2))));
      }
    }
    if (rc != SQLITE_DONE) Log::Format("Progress store: cannot list keys ({})", ErrorOf(db_, rc));
    sqlite3_reset(all_);
  }
  for (auto& [k, v] : unsaved_) rows.insert_or_assign(k, v);

  std::vector<Entry> out;
  out.reserve(rows.size());
  for (auto& [k, v] : rows) {
    out.push_back(Entry::Of(k, v));
  }
  return out;
}

}  // namespace bl
