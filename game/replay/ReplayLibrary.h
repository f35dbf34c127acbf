#pragma once
#include <optional>
#include <string>
#include <vector>

#include "game/replay/Replay.h"

namespace bl {

// The replays kept in the data folder's "replays" folder: per level the last drive and the
// best one (cleared in the shortest time), and the drives the player chose to keep (at most
// kMaxKept). A folder that cannot be written costs the replays, never the game: each
// failure is one log line.
class ReplayLibrary {
 public:
  static constexpr size_t kMaxKept = 50;

  // `dataDir` "" keeps nothing.
  explicit ReplayLibrary(std::string dataDir);

  // The library of the game being played, for the replays screen (null when none).
  static ReplayLibrary* Installed() { return installed_; }
  static void Install(ReplayLibrary* library) { installed_ = library; }

  // Files a finished drive as its level's last and, if it beats the stored one, best.
  void Add(const Replay& replay);
  // Copies a drive to the kept ones; false with `error` (the kept list is full, or the
  // folder cannot be written). The path written goes to `written`.
  bool Keep(const Replay& replay, std::string& written, std::string& error);

  // The level's best drive, if one is kept and can be read.
  std::optional<Replay> Best(const std::string& mode, int levelIndex) const;

  std::string LastPath(const std::string& mode, int levelIndex) const;
  std::string BestPath(const std::string& mode, int levelIndex) const;
  // Every replay file of the folder, newest first.
  std::vector<std::string> List() const;
  const std::string& folder() const { return folder_; }

 private:
  std::string Stem(const std::string& mode, int levelIndex) const;
  bool Write(const Replay& replay, const std::string& path);

  std::string folder_;
  bool warned_ = false;
  static inline ReplayLibrary* installed_ = nullptr;
};

}  // namespace bl
