#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bl {

struct DataValue;
class Reflector;

// One mode of play, as content/modes.json describes it. Everything the game does
// differently per mode is read from here; no code compares mode names.
struct Mode {
  // Levels a mode may hold: far above any plan, low enough that a level's coins (at most
  // 100000 a level number) stay within 32 bits.
  static constexpr int kMaxLevels = 1000;

  // How a completed level moves the mode's progress key on.
  enum class Unlock {
    StoredPlusOne,  // the stored value plus 1, when the level's index is at least the value
    IndexPlusOne,   // the level's index plus 1, under the same condition
  };
  // The GameManager field that holds the mode's levels, which also says how a level is
  // set up: a lesson (the instruction box first, then the controls; the lesson bar) or a
  // drive (the controls after 1 s).
  enum class Table { levelBehaviours, advancedModeBehaviours, otModeBehaviours };
  // What waits at the end of a level.
  enum class Goal { Bay, Destination };

  std::string name;         // as the player sees it, and the mode scene's name
  std::string progressKey;  // the number of levels completed, also the highest open index
  Unlock unlock = Unlock::IndexPlusOne;
  int coinsPerLevel = 100;  // a level pays this x its number
  Table table = Table::otModeBehaviours;
  Goal goal = Goal::Destination;
  bool hintPicture = false;      // the one-time hint picture at the first level played
  bool steerWithWheel = false;   // the on-screen wheel is forced on
  bool goalTurnsGreen = false;   // the destination turns green when reached
  bool fallback = false;         // the mode of a scene opened without a known mode name
  // Analytics design events; "...Num:  " events get the level number appended.
  std::string launchedEvent, completedEvent, restartedAfterCompleted, restartedFromPause;
  std::vector<std::string> levels;  // level files, relative to content/levels, in play order
  // A puzzle's levels are level groups of its own scene (the car-escape lots): no files.
  int levelsInScene = 0;

  int levelCount() const { return levels.empty() ? levelsInScene : static_cast<int>(levels.size()); }
  bool isLesson() const { return table == Table::levelBehaviours; }
  int LevelCoins(int levelIndex) const { return coinsPerLevel * (levelIndex + 1); }
  // The progress key's new value after completing `levelIndex` with `stored` in it.
  int UnlockedAfter(int levelIndex, int stored) const;
  // The progress key as stored; a value below 0 (set by hand) counts as no level cleared.
  int StoredProgress() const;
  // The level after `levelIndex`, wrapping to 0 after the last.
  int NextLevel(int levelIndex) const;
  // content/levels/<file> for level `levelIndex`; "" when out of range.
  std::string LevelPath(const std::string& contentDir, int levelIndex) const;

  // A driving mode's fields; a puzzle's are read by ReadPuzzle (Mode.cpp).
  void Reflect(Reflector& r);
};

// The modes of the game, in menu order, read from content/modes.json (comments allowed), and
// its puzzles: modes played in a scene of their own, named as the mode, whose levels are
// that scene's level groups. Puzzles are not on the menu's level screen and have no level
// files; they keep their own progress, coins and events as the driving modes do.
class ModeCatalogue {
 public:
  // The catalogue of the engine's content folder, read on first use. A catalogue that
  // cannot be read is empty, and its error is logged once.
  static const ModeCatalogue& Get();
  // Reads the catalogue again (the designer's reload); false with `error` if it is broken,
  // keeping the one in use.
  static bool Reload(std::string& error);
  // For tests: use this text as the catalogue until Reload.
  static bool LoadText(std::string_view text, const std::string& file, std::string& error);

  const std::vector<Mode>& modes() const { return modes_; }
  const std::vector<Mode>& puzzles() const { return puzzles_; }
  // A driving mode by name; puzzles are found by FindPuzzle.
  const Mode* Find(std::string_view name) const;
  const Mode* FindPuzzle(std::string_view name) const;
  // The mode a scene plays: the first of the catalogue whose name is either given name,
  // else the fallback mode. Never null unless the catalogue is empty.
  const Mode* Resolve(const std::optional<std::string>& chosen, std::string_view testing = {}) const;
  // The mode whose levels are lessons (the bay of a lesson writes its progress).
  const Mode* LessonMode() const;
  const std::string& error() const { return error_; }

  // Parses a catalogue; false with a message naming the file and the field.
  static bool Parse(std::string_view text, const std::string& file, ModeCatalogue& out, std::string& error);
  static bool Parse(const DataValue& root, const std::string& file, ModeCatalogue& out, std::string& error);

 private:
  std::vector<Mode> modes_;
  std::vector<Mode> puzzles_;
  std::string error_;
  std::string path_;
  bool fromText_ = false;
};

// The mode of the level being played: the puzzle the hand-over state names, else its
// driving mode, resolved.
const Mode* CurrentMode();

}  // namespace bl
