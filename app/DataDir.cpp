/*
 * Picks the folder for saves, creates what is missing of it and reports whether it can be written
 * or only read. Failure is returned as text in DataDir, with an empty error meaning success, so
 * the caller can carry on without saving.
 */
#include "app/DataDir.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/core/Log.h"

namespace bl {
namespace {

namespace fs = std::filesystem;

// An unset variable and an empty one look the same to the callers.
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string HomeDir() {
  std::string home = Env("HOME");
  if (!home.empty() && fs::path(home).is_absolute()) return home;
  // The entry's strings, pw_dir among them, live in this buffer, so the result is copied into a
  // string before it goes. The lookup can succeed without finding a user, hence the check of
  // found.
  std::vector<char> buf(16384);
  passwd pw{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && pw.pw_dir) {
    return pw.pw_dir;
  }
  return "";
}

// mkdir -p with 0700 for what it creates; the directories that exist keep their modes.
std::string MakeDirs(const fs::path& dir) {
  fs::path partial;
  for (const auto& part : dir) {
    // Grows the path one part at a time: for /a/b it looks at "/", "/a" and "/a/b", so a parent
    // exists before its child is made.
    partial /= part;
    struct stat st {};
    if (::stat(partial.c_str(), &st) == 0) {
      if (!S_ISDIR(st.st_mode)) return partial.string() + " is not a directory";
      continue;
    }
    // EEXIST is accepted because another process may create the directory between the stat and
    // this call.
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return "cannot create " + partial.string() + " (" + std::strerror(errno) + ")";
    }
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    return dir.string() + " is not writable (" + std::strerror(errno) + ")";
  }
  return "";
}

}  // namespace

DataDir ResolveDataDir(const std::string& dataDirOption) {
  DataDir out;
  fs::path dir;
  if (!dataDirOption.empty()) {
    std::error_code ec;
    dir = fs::absolute(dataDirOption, ec);
    if (ec) dir = dataDirOption;
  } else if (std::string xdg = Env("XDG_DATA_HOME"); !xdg.empty() && fs::path(xdg).is_absolute()) {
    dir = fs::path(xdg) / "bayline";
  } else if (std::string home = HomeDir(); !home.empty()) {
    dir = fs::path(home) / ".local" / "share" / "bayline";
  } else {
    out.error = "no home directory to keep saves in; use --data-dir DIR";
    Log::Format("Data directory: {}", out.error);
    return out;
  }
  out.path = dir.lexically_normal().string();
  // Normalising keeps a trailing slash, so "/a/b/" is cut to "/a/b"; the length test leaves the
  // root "/" whole.
  if (out.path.size() > 1 && out.path.back() == '/') out.path.pop_back();
  out.error = MakeDirs(out.path);
  struct stat st {};
  // Looked at only after MakeDirs failed: a directory that exists and can be listed and entered,
  // such as one with mode 0500, still serves for reading.
  out.readOnly = !out.ok() && ::stat(out.path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                 ::access(out.path.c_str(), R_OK | X_OK) == 0;
  // A read-only folder still holds the player's progress: the store reads it and says
  // itself that nothing will be saved.
  if (!out.ok() && !out.readOnly) Log::Format("Data directory: {}; progress will not be saved", out.error);
  return out;
}

}  // namespace bl
