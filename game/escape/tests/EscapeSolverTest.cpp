#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/escape/CarEscape.h"
#include "game/escape/CarEscapeHint.h"
#include "game/escape/EscapeLot.h"
#include "game/escape/EscapeSolver.h"
#include "game/testing/GameHarness.h"

namespace bl {
namespace {

// Target in row 2 at the left; a vertical car in column 4 stands in its way.
EscapeBoard Blocked() {
  EscapeBoard b;
  b.cars = {{0, 2, 2, true}, {4, 1, 2, false}};
  return b;
}

TEST(EscapeSolver, SlidesGoAsFarAsTheyCanAndTheTargetLeavesByTheExit) {
  EscapeBoard b = Blocked(), out;
  bool escaped = false;
  ASSERT_TRUE(ApplyEscapeMove(b, {0, 1}, out, escaped));
  EXPECT_FALSE(escaped);
  EXPECT_EQ(out.cars[0].col, 2) << "stops in the last cell before the blocker";
  ASSERT_TRUE(ApplyEscapeMove(b, {1, 1}, out, escaped));
  EXPECT_EQ(out.cars[1].row, 4) << "drives to the edge of the lot";
  EXPECT_FALSE(ApplyEscapeMove(out, {1, 1}, out, escaped)) << "already against the edge";

  EscapeSolution s = SolveEscape(b);
  ASSERT_TRUE(s.solvable);
  ASSERT_EQ(s.moves.size(), 2u);
  EXPECT_EQ(s.moves[0].car, 1);
  EXPECT_EQ(s.moves[1], (EscapeMove{0, 1}));
}

TEST(EscapeSolver, RefusesBrokenLotsAndReportsLotsWithNoWayOut) {
  EscapeBoard overlap = Blocked();
  overlap.cars.push_back({4, 2, 2, false});
  EXPECT_FALSE(IsValidBoard(overlap));
  EXPECT_FALSE(SolveEscape(overlap).solvable);

  // A full-height car in column 4 with a wall of cars above and below: no way out.
  EscapeBoard stuck;
  stuck.cars = {{0, 2, 2, true}, {4, 0, 3, false}, {4, 3, 3, false}};
  EscapeSolution s = SolveEscape(stuck);
  EXPECT_FALSE(s.solvable);
  EXPECT_TRUE(s.searchComplete);
}

// Every lot the game ships, read from the scene as the hint reads it: solvable, with the
// fewest moves its stars are measured against.
TEST(EscapeSolver, EveryShippedLotIsSolvableInItsRecordedFewestMoves) {
  GameHarness h;
  ASSERT_TRUE(h.LoadScene("CarEscape")) << h.scenes().lastError();
  GameObject* lots = h.Find("Lots");
  ASSERT_NE(lots, nullptr);
  ASSERT_GE(lots->children().size(), 20u);
  std::string table;
  int previous = 0;
  for (GameObject* lot : lots->children()) {
    auto* l = lot->GetComponent<EscapeLot>();
    ASSERT_NE(l, nullptr) << lot->name();
    EscapeBoard board;
    ASSERT_TRUE(l->ReadBoard(board)) << lot->name() << ": cars off the grid or overlapping";
    EscapeSolution s = SolveEscape(board);
    ASSERT_TRUE(s.solvable) << lot->name();
    EXPECT_EQ(static_cast<int>(s.moves.size()), l->minimumMoves) << lot->name();
    EXPECT_GE(l->minimumMoves, previous) << lot->name() << ": difficulty never falls";
    previous = l->minimumMoves;
    table += lot->name() + ": " + std::to_string(s.moves.size()) + "  ";
  }
  std::printf("fewest moves per lot: %s\n", table.c_str());
}

// The hint's arrow shows the next move and goes once a car is sent.
TEST(EscapeSolver, TheHintArrowGoesOnceACarIsSent) {
  GameHarness h;
  ASSERT_TRUE(h.LoadScene("CarEscape")) << h.scenes().lastError();
  h.RunFor(3);
  auto* hint = h.world().FindObjectOfType<CarEscapeHint>();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->arrow);
  hint->ShowHint();
  ASSERT_GE(hint->hintCar(), 0);
  EXPECT_TRUE(hint->arrow->activeSelf());
  h.RunFor(1);
  EXPECT_TRUE(hint->arrow->activeSelf()) << "it stays until the player acts";
  auto* lot = h.world().FindObjectOfType<EscapeLot>();
  EscapeBoard board;
  std::vector<CarEscape*> cars;
  ASSERT_TRUE(lot->ReadBoard(board, &cars));
  // The hinted swipe, as the car takes one.
  CarEscape* car = cars.at(static_cast<size_t>(hint->hintCar()));
  (hint->hintDir() > 0 ? car->goUp : car->goDown) = true;
  ++CarEscape::moves;
  h.Frame();
  EXPECT_FALSE(hint->arrow->activeSelf());
}

}  // namespace
}  // namespace bl
