#pragma once
#include <vector>

namespace bl {

// A car-escape lot as a grid of lanes: each car covers `length` cells from (col, row) along
// its lane, +X (horizontal) or +Z; a car sent along its lane drives until it meets a car or
// the lot's edge and stops in the last free cell. The target car leaves through the gap in
// the +X edge of its row.
struct EscapeCar {
  int col = 0, row = 0;
  int length = 2;
  bool horizontal = true;
};

struct EscapeBoard {
  int columns = 6, rows = 6;
  std::vector<EscapeCar> cars;
  int target = 0;
};

struct EscapeMove {
  int car = 0;
  int dir = 1;  // +1 forward (along the lane axis), -1 backward
  bool operator==(const EscapeMove&) const = default;
};

struct EscapeSolution {
  bool solvable = false;
  bool searchComplete = true;   // false when the state limit stopped the search
  std::vector<EscapeMove> moves;  // fewest moves; the last one drives the target out
};

// Slides car `m.car` as far as it goes; false when it cannot move at all. A target car
// that slides out of the lot is marked `escaped`.
bool ApplyEscapeMove(const EscapeBoard& board, const EscapeMove& m, EscapeBoard& out,
                     bool& escaped);
// Breadth-first over slides: the fewest moves that free the target car.
EscapeSolution SolveEscape(const EscapeBoard& board, int maxStates = 500000);
// Every cell is on the lot and no two cars share one.
bool IsValidBoard(const EscapeBoard& board);

}  // namespace bl
