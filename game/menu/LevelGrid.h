#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace bl {

// The menu's level grids are as long as the mode catalogue says. The menu scene writes a
// grid as
//   {"levelGrid": {"modes": "lessons" | "drives", "columns": 5, "first": [x, y],
//                  "step": [dx, dy], "grid": {the grid object}, "cell": {one level button}}}
// and the game repeats the cell once per level of the longest mode of that kind, placed in
// rows from `first`; in the cell's strings "{n}" becomes the level number, a value that is
// exactly "{index}" becomes the zero-based index (the SelectLevel argument), and "{locked}"
// becomes true for every level but the first (the lock a fresh installation shows).
void RegisterLevelGridExpander();

// Shows how many levels a mode of the catalogue has: "{n}" in `format` becomes the count.
class LevelCountText : public Behaviour {
 public:
  std::string mode;
  std::string format = "{n} LEVELS";

  void Awake() override;
  void Reflect(Reflector& r) override;
};

}  // namespace bl
