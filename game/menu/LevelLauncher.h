#pragma once
#include "engine/core/Behaviour.h"

namespace bl {

// The play buttons of the second level grid, the chapter panel and the car-escape card:
// each turns what its screen recorded into a level of the game and plays it through the
// menu's loading panel.
class LevelLauncher : public Behaviour {
 public:
  // The level last chosen on the grid: the first raised set flag and that set's key.
  void PlaySetLevel();
  // The chapter level recorded under "Level".
  void PlayChapterLevel();
  // The first car-escape lot not yet won (the last one once all are).
  void PlayCarEscape();

  void Reflect(Reflector& r) override;
};

}  // namespace bl
