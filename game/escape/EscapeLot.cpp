/*
 * Turns the cars standing in the scene into a grid board for the solver. ReadBoard takes each
 * car's direction, collider length and position relative to the lot, rounds them to whole cells
 * and returns whether the resulting board is valid.
 */
#include "game/escape/EscapeLot.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "game/escape/CarEscape.h"

namespace bl {

void EscapeLot::Reflect(Reflector& r) {
  r.field("columns", columns, Range::Between(1, 32))
      .field("rows", rows, Range::Between(1, 32))
      .field("cellSize", cellSize, Range::Above(0, 100))
      .field("minimumMoves", minimumMoves, Range::Between(0, 1000));
}

bool EscapeLot::ReadBoard(EscapeBoard& out, std::vector<CarEscape*>* cars) const {
  out = EscapeBoard{};
  out.columns = columns;
  out.rows = rows;
  out.target = -1;
  if (cars) cars->clear();
  const glm::vec3 origin = transform().position();
  for (CarEscape* c : gameObject()->GetComponentsInChildren<CarEscape>(true)) {
    auto* box = c->gameObject()->GetComponent<BoxCollider>();
    // A car without a box is left out of both lists, so an index into the board still finds its
    // component in `cars`.
    if (!box) continue;
    EscapeCar car;
    car.horizontal = c->dirVector.x == 1;
    car.length = static_cast<int>(std::lround((box->size.z + 1) / cellSize));
    const glm::vec3 p = c->transform().position() - origin;
    const float along = car.horizontal ? p.x : p.z;
    const float across = car.horizontal ? p.z : p.x;
    // The position is the car's centre: at 2.6 with two cells of 2.6 it gives 1 - 1 = 0, the first
    // cell.
    const int first = static_cast<int>(std::lround(along / cellSize - car.length / 2.f));
    const int lane = static_cast<int>(std::lround(across / cellSize - 0.5f));
    car.col = car.horizontal ? first : lane;
    car.row = car.horizontal ? lane : first;
    if (c->gameObject()->CompareTag("Player")) out.target = static_cast<int>(out.cars.size());
    out.cars.push_back(car);
    if (cars) cars->push_back(c);
  }
  return IsValidBoard(out);
}

}  // namespace bl
