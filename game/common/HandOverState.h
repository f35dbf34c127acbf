#pragma once
#include <optional>
#include <string>

namespace bl {

// Shared statics that outlive scene loads but not the process; never stored. Each group
// belongs to the class the game names it by (MenuManager::modeLoaded, GuiManager::levelcoins,
// LevelSelectionNew::drivingModeStatus): those classes inherit the group, so gameplay and
// menu code reach the same values without depending on each other.

// Carried from the menu into a mode scene and between loads of a mode scene.
struct MenuManagerStatics {
  // The mode of the level chosen in the menu. Absent until a level is chosen, which is not
  // the same as an empty name.
  static inline std::optional<std::string> modeLoaded;
  // Zero-based index of the level being played.
  static inline int currentLevelNum = 0;
  // The owned car last on show in the garage.
  static inline int currentCarNum = 0;
  // Set at the first start of the menu in the process.
  static inline bool gameLaunched = false;
};

// In which of the five level sets of the second level grid a level was last chosen.
struct LevelSelectionNewStatics {
  static inline bool basicMode1Status = false;
  static inline bool basicMode2Status = false;
  static inline bool basicMode3Status = false;
  static inline bool oneTouchModeStatus = false;
  static inline bool drivingModeStatus = false;
};
// A level chosen anywhere but on the second level grid lowers all five.
void ClearLevelSetFlags();

// The level set chosen on the chapter chooser, 1 to 5; 0 before any choice.
struct ChapterSelectionStatics {
  static inline int modeNum = 0;
};

// The level group the level tester shows, by index; survives the tester's scene reload.
struct GameLevelsCheckerStatics {
  static inline int levelNum = 0;
};

struct GuiManagerStatics {
  // Coins earned by the level just completed; counted up on the level-cleared panel.
  static inline int levelcoins = 0;
};

// Puts every shared static back to its value at process start (tests and tools only).
void ResetHandOverState();

}  // namespace bl
