#pragma once
#include <optional>
#include <string>
#include <variant>

#include "game/replay/Replay.h"

namespace bl {

// A replay the player asked to watch from inside the game: the level-cleared panel's
// "Watch replay", the replays screen, a file dropped on the window. The game cannot play a
// replay on its own engine (a replay starts a level from its own saved state), so the app
// takes the request after the frame, plays it on an engine of its own and then brings the
// player back to the menu.
struct ReplayRequest {
  using What = std::variant<Replay, std::string>;  // a drive, or a file to read
  static void Watch(Replay drive) { pending_ = std::move(drive); }
  static void WatchFile(std::string path) { pending_ = std::move(path); }
  static std::optional<What> Take() {
    std::optional<What> out = std::move(pending_);
    pending_.reset();
    return out;
  }

 private:
  static inline std::optional<What> pending_;
};

}  // namespace bl
