#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/escape/EscapeSolver.h"

namespace bl {

class CarEscape;

// One car-escape lot: the level group of its cars. The lot is a grid of `columns` x `rows`
// lanes `cellSize` wide whose cell (0, 0) starts at the group's position; each car's cells
// are read from where it stands and from its collider's length (a car is one unit shorter
// than its cells, so cars that stopped against each other stand on whole cells).
class EscapeLot : public Behaviour {
 public:
  int columns = 6;
  int rows = 6;
  float cellSize = 2.6f;
  int minimumMoves = 0;  // the solver's fewest moves; the stars are measured against it

  // The lot as it stands now; `cars` gets the component of each board car, in order.
  bool ReadBoard(EscapeBoard& out, std::vector<CarEscape*>* cars = nullptr) const;

  void Reflect(Reflector& r) override;
};

}  // namespace bl
