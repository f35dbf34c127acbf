/*
 * Keeps replay files in one folder, with names built from mode, level and role. Add overwrites the
 * level's last drive and replaces its best when the new one wins, while Keep writes a separate,
 * time-stamped file. Both go through Write, which makes the folder and limits logging with
 * warned_. An empty folder_ turns storing and reading off.
 */
#include "game/replay/ReplayLibrary.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace bl {
namespace fs = std::filesystem;

ReplayLibrary::ReplayLibrary(std::string dataDir) {
  if (!dataDir.empty()) folder_ = (fs::path(dataDir) / "replays").string();
}

std::string ReplayLibrary::Stem(const std::string& mode, int levelIndex) const {
  // Mode names are the catalogue's ("One Touch"): only letters and digits reach a file name.
  std::string safe;
  // "One Touch" at level index 0 gives "One_Touch-01". The cast is needed because isalnum is
  // undefined for negative char values.
  for (char c : mode) safe += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return fmt::format("{}-{:02}", safe, levelIndex + 1);
}

std::string ReplayLibrary::LastPath(const std::string& mode, int levelIndex) const {
  return folder_.empty() ? "" : (fs::path(folder_) / (Stem(mode, levelIndex) + "-last.blr")).string();
}

std::string ReplayLibrary::BestPath(const std::string& mode, int levelIndex) const {
  return folder_.empty() ? "" : (fs::path(folder_) / (Stem(mode, levelIndex) + "-best.blr")).string();
}

std::optional<Replay> ReplayLibrary::Best(const std::string& mode, int levelIndex) const {
  if (folder_.empty()) return std::nullopt;
  Replay r;
  std::string error;
  std::error_code ec;
  const std::string path = BestPath(mode, levelIndex);
  // A level without a best is an ordinary case, so neither a missing file nor an unreadable one is
  // reported.
  if (!fs::exists(path, ec) || !Replay::ReadFile(path, r, error)) return std::nullopt;
  return r;
}

bool ReplayLibrary::Write(const Replay& replay, const std::string& path) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  std::string error;
  // Only the first failure is logged: warned_ then stays set, even after a later success, until
  // Keep clears it. A folder error takes precedence over the file's.
  if (ec || !replay.WriteFile(path, error)) {
    if (!warned_) {
      Log::Format("replays are not kept: {}", ec ? fmt::format("{}: {}", folder_, ec.message()) : error);
      warned_ = true;
    }
    return false;
  }
  return true;
}

void ReplayLibrary::Add(const Replay& replay) {
  if (folder_.empty()) return;
  Write(replay, LastPath(replay.mode, replay.levelIndex));
  if (!replay.cleared) return;
  const std::string best = BestPath(replay.mode, replay.levelIndex);
  Replay stored;
  // An unreadable best is replaced as well. On equal times the older drive stays: against a stored
  // 41.2 s, a new 41.2 s is dropped and 41.1 s is written.
  std::string error;
  // A best of another version or level file no longer plays: the new drive replaces it.
  if (Replay::ReadFile(best, stored, error) && stored.cleared && stored.levelHash == replay.levelHash &&
      stored.gameVersion == replay.gameVersion && stored.seconds <= replay.seconds) {
    return;
  }
  Write(replay, best);
}

bool ReplayLibrary::Keep(const Replay& replay, std::string& written, std::string& error) {
  if (folder_.empty()) {
    error = "there is no data folder to keep replays in";
    return false;
  }
  size_t kept = 0;
  std::error_code ec;
  // A folder that does not exist yet sets `ec` and yields no entries, so the count is 0 and Write
  // creates the folder.
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    if (e.path().filename().string().rfind("kept-", 0) == 0) ++kept;
  }
  if (kept >= kMaxKept) {
    error = fmt::format("{} replays are kept already; delete one from {} first", kMaxKept, folder_);
    return false;
  }
  // Windows allows no colons in file names: "12:30:05" becomes "12-30-05". Two drives with the
  // same level and stamp share a name, and the later one overwrites.
  std::string stamp = replay.recordedAt;
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  written = (fs::path(folder_) / fmt::format("kept-{}-{}.blr", Stem(replay.mode, replay.levelIndex), stamp)).string();
  warned_ = false;
  if (!Write(replay, written)) {
    error = fmt::format("{} could not be written", written);
    return false;
  }
  return true;
}

std::vector<std::string> ReplayLibrary::List() const {
  // Times are read once, before sorting, so the comparison stays consistent if a file changes
  // meanwhile.
  std::vector<std::pair<fs::file_time_type, std::string>> found;
  std::error_code ec;
  if (folder_.empty()) return {};
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    if (e.path().extension() != ".blr" || !e.is_regular_file(ec)) continue;
    found.emplace_back(e.last_write_time(ec), e.path().string());
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::string> out;
  for (auto& f : found) out.push_back(std::move(f.second));
  return out;
}

}  // namespace bl
