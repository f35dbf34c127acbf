// The first car-escape lot solved in a real window under Xvfb with mouse drags: each car
// of a best solution is pressed and dragged along, the red car leaves the lot, and "Next" on
// the level-cleared panel opens the second lot.
//
// Where to press is worked out here from the scene itself: the lot's cars, the solver's
// moves and the camera that films the lot.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/tests/GameProcess.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/escape/CarEscape.h"
#include "game/escape/EscapeLot.h"
#include "game/escape/EscapeSolver.h"
#include "game/testing/GameHarness.h"

namespace {
namespace fs = std::filesystem;
using bl::test::Quote;

constexpr int kWidth = 1280, kHeight = 720;

// Where a car of the board stands, in the world.
glm::vec3 CarCentre(const bl::EscapeLot& lot, const bl::EscapeCar& c) {
  const float s = lot.cellSize;
  const glm::vec3 o = lot.transform().position();
  const float along = (c.horizontal ? c.col : c.row) * s + c.length * s / 2;
  const float across = (c.horizontal ? c.row : c.col) * s + s / 2;
  return o + (c.horizontal ? glm::vec3(along, 0, across) : glm::vec3(across, 0, along));
}

TEST(EscapeEndToEnd, TheFirstLotIsSolvedWithMouseDragsAndTheRedCarLeaves) {
  REQUIRE_XVFB();
  bl::GameHarness h;
  ASSERT_TRUE(h.LoadScene("CarEscape")) << h.scenes().lastError();
  h.Frame();
  auto* lot = h.Find("Lots/Lot 1")->GetComponent<bl::EscapeLot>();
  auto* cam = h.Find("Camera")->GetComponent<bl::Camera>();
  ASSERT_TRUE(lot && cam);
  bl::EscapeBoard board;
  ASSERT_TRUE(lot->ReadBoard(board));
  bl::EscapeSolution best = bl::SolveEscape(board);
  ASSERT_TRUE(best.solvable);
  ASSERT_EQ(static_cast<int>(best.moves.size()), lot->minimumMoves);

  // Each move: press on the car, drag 70 px right (forward) or left (backward), let go, and
  // give it two seconds to drive and stop.
  std::ostringstream script;
  int64_t frame = 200;  // the lot has popped in
  for (const bl::EscapeMove& m : best.moves) {
    const glm::vec3 at = cam->WorldToScreenPoint(CarCentre(*lot, board.cars[m.car]) + glm::vec3(0, 1.2f, 0),
                                                 glm::vec2(kWidth, kHeight));
    const long x = std::lround(at.x), y = std::lround(kHeight - at.y);
    script << frame << " down " << x << " " << y << "\n";
    script << frame + 2 << " move " << x + 35 * m.dir << " " << y << "\n";
    script << frame + 4 << " move " << x + 70 * m.dir << " " << y << "\n";
    script << frame + 6 << " up " << x + 70 * m.dir << " " << y << "\n";
    frame += 130;
    bool out = false;
    ASSERT_TRUE(bl::ApplyEscapeMove(board, m, board, out));
  }
  const int64_t end = frame + 360;  // out of the lot, the celebration, the panel
  // "Next" once the panel's buttons are in, then the loading panel's 3 s and the load.
  const int64_t next = end + 90, after = next + 300;
  script << next << " click 860 550\n";

  std::string tmpl = (fs::temp_directory_path() / "bayline-escape-e2e-XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  std::ofstream(dir / "drags.txt") << script.str();
  const std::string args = "--data-dir " + Quote((dir / "data").string()) +
                           " --seed 3 --fixed-step --mute --fps 1000 --no-vsync --draw-every 30 --scene CarEscape --input-script " +
                           Quote((dir / "drags.txt").string()) + " --frames " + std::to_string(after) +
                           " --dump-state-at " + std::to_string(end) + ":" + Quote((dir / "end.json").string()) +
                           " --dump-state " + Quote((dir / "next.json").string()) + " --screenshot-at " +
                           std::to_string(end) + ":" + Quote((dir / "won.png").string()) + " --screenshot-at " +
                           std::to_string(after) + ":" + Quote((dir / "lot2.png").string());
  // A player who has finished One Touch: the lots must not take its "Next" rule.
  bl::test::Result done = bl::test::RunGame(
      "--data-dir " + Quote((dir / "data").string()) + " prefs set OneTouchLevelsUnlocked 20", false, dir / "set.log");
  ASSERT_EQ(done.code, 0) << done.output;
  bl::test::Result r = bl::test::RunGame(args, true, dir / "window.log");
  ASSERT_EQ(r.code, 0) << r.output << "\n" << script.str();

  bl::test::Result prefs =
      bl::test::RunGame("--data-dir " + Quote((dir / "data").string()) + " prefs list", false, dir / "prefs.log");
  ASSERT_EQ(prefs.code, 0) << prefs.output;
  EXPECT_NE(prefs.output.find("CarEscapeLevelsUnlocked\t1\n"), std::string::npos) << prefs.output << script.str();
  EXPECT_NE(prefs.output.find("CarEscapeLevel0Stars\t3\n"), std::string::npos) << "solved in the fewest moves";
  EXPECT_NE(prefs.output.find("coins\t100\n"), std::string::npos) << prefs.output;
  EXPECT_NE(prefs.output.find("OneTouchLevelsUnlocked\t20\n"), std::string::npos) << "a lot is not a One Touch level";

  const std::string dump = bl::test::ReadFile(dir / "end.json");
  auto panel = dump.find("{\"path\":\"HUD/Level Cleared Panel\"");
  ASSERT_NE(panel, std::string::npos);
  const std::string line = dump.substr(panel, dump.find('\n', panel) - panel);
  EXPECT_NE(line.find("\"scale\":[1,1,1]"), std::string::npos) << "the level-cleared panel is up";
  bl::test::Png won;
  ASSERT_TRUE(won.Load((dir / "won.png").string()));

  // The lots are their own mode: "Next" was shown and opens lot 2, not a One Touch level.
  const std::string after2 = bl::test::ReadFile(dir / "next.json");
  auto lot2 = after2.find("{\"path\":\"Lots/Lot 2\"");
  ASSERT_NE(lot2, std::string::npos);
  EXPECT_NE(after2.substr(lot2, after2.find('\n', lot2) - lot2).find("\"active\":true"), std::string::npos)
      << "lot 2 is on show";
  EXPECT_NE(after2.find("\"text\":\"LOT 2\""), std::string::npos);
  bl::test::Png second;
  ASSERT_TRUE(second.Load((dir / "lot2.png").string()));
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
