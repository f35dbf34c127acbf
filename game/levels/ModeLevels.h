#pragma once
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace bl {

// The group of a mode scene that holds the mode's levels. A mode scene writes it as
//   {"levels": "Career"}
// and the game builds it, when the scene loads, from the level files the mode catalogue
// lists: one switched-off group per level, in play order (see LevelObjects.h).
class ModeLevels : public Component {
 public:
  std::string mode;

  void Reflect(Reflector& r) override;

  // Plays one level file in place of a level of its mode (the designer's --level-file).
  struct Override {
    std::string mode;
    int levelIndex = 0;
    std::string path;
  };
  static inline std::optional<Override> override_;
};

// Registers LevelInfo, ModeLevels and the scene expander that builds the levels.
void RegisterLevelComponents();

}  // namespace bl
