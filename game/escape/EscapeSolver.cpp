/*
 * Finds the shortest way out by breadth-first search over board states. ApplyEscapeMove produces
 * the neighbours of a state, Key recognises states already reached, and parent indices lead back
 * from the exit to the start.
 */
#include "game/escape/EscapeSolver.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace bl {
namespace {

// Which car covers each cell; -1 for none.
std::vector<int> Occupancy(const EscapeBoard& b) {
  std::vector<int> cells(static_cast<size_t>(b.columns * b.rows), -1);
  for (int i = 0; i < static_cast<int>(b.cars.size()); ++i) {
    const EscapeCar& c = b.cars[i];
    for (int k = 0; k < c.length; ++k) {
      const int x = c.col + (c.horizontal ? k : 0), y = c.row + (c.horizontal ? 0 : k);
      // Cells outside the lot are skipped, since ApplyEscapeMove does not validate the board it is
      // given.
      if (x >= 0 && x < b.columns && y >= 0 && y < b.rows) cells[y * b.columns + x] = i;
    }
  }
  return cells;
}

// Cars keep their lane, length and order during a search, so the position along the lane, one byte
// per car, identifies a state.
std::string Key(const EscapeBoard& b) {
  std::string k;
  for (const EscapeCar& c : b.cars) k.push_back(static_cast<char>(c.horizontal ? c.col : c.row));
  return k;
}

}  // namespace

bool IsValidBoard(const EscapeBoard& b) {
  if (b.target < 0 || b.target >= static_cast<int>(b.cars.size())) return false;
  // The way out is in the +X edge, which a car on a Z lane could never reach.
  if (!b.cars[b.target].horizontal) return false;
  std::vector<int> seen(static_cast<size_t>(b.columns * b.rows), 0);
  for (const EscapeCar& c : b.cars) {
    for (int k = 0; k < c.length; ++k) {
      const int x = c.col + (c.horizontal ? k : 0), y = c.row + (c.horizontal ? 0 : k);
      if (x < 0 || x >= b.columns || y < 0 || y >= b.rows) return false;
      // The count before the increment is nonzero on a second visit, which means two cars share
      // the cell.
      if (seen[y * b.columns + x]++) return false;
    }
  }
  return true;
}

bool ApplyEscapeMove(const EscapeBoard& b, const EscapeMove& m, EscapeBoard& out, bool& escaped) {
  escaped = false;
  out = b;
  const std::vector<int> cells = Occupancy(b);
  EscapeCar& c = out.cars[m.car];
  // A reference into `out`, so sliding `pos` moves the car in the result directly.
  int& pos = c.horizontal ? c.col : c.row;
  const int limit = c.horizontal ? b.columns : b.rows;
  const int start = pos;
  auto free = [&](int p) {
    const int x = c.horizontal ? p : c.col, y = c.horizontal ? c.row : p;
    return p >= 0 && p < limit && cells[y * b.columns + x] < 0;
  };
  if (m.dir > 0) {
    while (free(pos + c.length)) ++pos;
    // Only the target's row has a way out, through the +X edge.
    if (m.car == b.target && pos + c.length == limit) escaped = true;
  } else {
    while (free(pos - 1)) --pos;
  }
  // A target already at the +X edge escapes without changing cells, so `escaped` counts as a move
  // too. A two-cell target on six columns gets there at column 4, as 4 + 2 = 6.
  return escaped || pos != start;
}

EscapeSolution SolveEscape(const EscapeBoard& board, int maxStates) {
  EscapeSolution result;
  if (!IsValidBoard(board)) return result;
  struct Node {
    EscapeBoard board;
    int parent;
    EscapeMove move;
  };
  // Nodes refer to their parent by index because the vector may reallocate as it grows; -1 marks
  // the start.
  std::vector<Node> nodes{{board, -1, {}}};
  std::unordered_map<std::string, int> seen{{Key(board), 0}};
  std::deque<int> open{0};
  while (!open.empty()) {
    const int at = open.front();
    open.pop_front();
    for (int car = 0; car < static_cast<int>(board.cars.size()); ++car) {
      for (int dir : {1, -1}) {
        EscapeBoard next;
        bool escaped = false;
        const EscapeMove m{car, dir};
        if (!ApplyEscapeMove(nodes[at].board, m, next, escaped)) continue;
        // States are taken in order of depth, so the first escape found uses the fewest moves.
        if (escaped) {
          result.solvable = true;
          result.moves.push_back(m);
          // Stops at the start node, which no move led to; inserting at the front puts the moves
          // in playing order.
          for (int n = at; nodes[n].parent >= 0; n = nodes[n].parent) {
            result.moves.insert(result.moves.begin(), nodes[n].move);
          }
          return result;
        }
        // Records the index the new node is about to get, so the node must be appended before
        // another state is entered.
        if (!seen.emplace(Key(next), static_cast<int>(nodes.size())).second) continue;
        if (static_cast<int>(nodes.size()) >= maxStates) {
          result.searchComplete = false;
          return result;
        }
        nodes.push_back({std::move(next), at, m});
        open.push_back(static_cast<int>(nodes.size()) - 1);
      }
    }
  }
  // With all reachable states tried, the lot is unsolvable and `searchComplete` stays true.
  return result;
}

}  // namespace bl
