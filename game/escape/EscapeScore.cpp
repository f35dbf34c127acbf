/*
 * Shows the moves made, the lot's minimum and the lot number while the lot is played, and rates
 * the moves in stars. Both use the static move count of CarEscape and the EscapeLot found in the
 * world.
 */
#include "game/escape/EscapeScore.h"

#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Text.h"
#include "game/common/HandOverState.h"
#include "game/common/LevelRecord.h"
#include "game/escape/CarEscape.h"
#include "game/escape/EscapeLot.h"

namespace bl {

void EscapeScore::Reflect(Reflector& r) {
  LevelScore::Reflect(r);
  r.field("movesText", movesText).field("bestText", bestText).field("lotText", lotText);
}

void EscapeScore::Update() {
  if (movesText) movesText->SetText(std::to_string(CarEscape::moves));
  if (lotText) lotText->SetText("LOT " + std::to_string(GameLevelsCheckerStatics::levelNum + 1));
  if (bestText) {
    if (auto* lot = Engine::Current().world().FindObjectOfType<EscapeLot>())
      bestText->SetText(std::to_string(lot->minimumMoves));
  }
}

int EscapeScore::EarnedStars(int) {
  auto* lot = Engine::Current().world().FindObjectOfType<EscapeLot>();
  // With no lot in the world the moves are measured against themselves.
  return EscapeStars(CarEscape::moves, lot ? lot->minimumMoves : CarEscape::moves);
}

}  // namespace bl
