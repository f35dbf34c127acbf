/*
 * Solves the lot as it stands and shows the first move of the solution. ShowHint reads the board
 * from EscapeLot, then either places the arrow over the car or shows a message that no way out is
 * left. It also notes CarEscape::moves, and Update hides the arrow once that count changes.
 */
#include "game/escape/CarEscapeHint.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/escape/CarEscape.h"
#include "game/escape/EscapeLot.h"
#include "packages/tween/Tween.h"

namespace bl {

void CarEscapeHint::Reflect(Reflector& r) {
  r.field("arrow", arrow)
      .field("arrowHeight", arrowHeight, Range::Between(-100, 100))
      .field("message", message)
      .field("messageSeconds", messageSeconds, Range::Between(0, 3600));
  r.op("ShowHint", this, &CarEscapeHint::ShowHint);
}

void CarEscapeHint::ShowHint() {
  // Cleared first, so that every early return below leaves no hint behind.
  hintCar_ = -1;
  hintDir_ = 0;
  auto* lot = Engine::Current().world().FindObjectOfType<EscapeLot>();
  if (!lot) return;
  EscapeBoard board;
  std::vector<CarEscape*> cars;
  for (CarEscape* c : lot->gameObject()->GetComponentsInChildren<CarEscape>(true)) {
    // Mid-drive the lot has no whole-cell layout to solve.
    if (c->goUp || c->goDown) return;
  }
  EscapeSolution s;
  if (lot->ReadBoard(board, &cars)) s = SolveEscape(board);
  if (!s.solvable) {
    StartCoroutine(Say("No way out from here: restart the lot"));
    return;
  }
  hintCar_ = s.moves[0].car;
  hintDir_ = s.moves[0].dir;
  // The solver names a car by its index, which fits because ReadBoard fills the board and this
  // list together.
  CarEscape* car = cars[hintCar_];
  Tween::PunchScale(car->gameObject(), glm::vec3(0.25f), 1);
  if (arrow) {
    const glm::vec3 dir = car->dirVector * static_cast<float>(hintDir_);
    arrow->transform().SetPosition(car->transform().position() + glm::vec3(0, arrowHeight, 0) + dir * 1.5f);
    // The yaw that turns local +Z towards dir: (1, 0, 0) gives atan2(1, 0), a quarter turn.
    arrow->transform().SetRotation(glm::quat(glm::vec3(0, std::atan2(dir.x, dir.z), 0)));
    arrow->SetActive(true);
  }
  movesAtHint_ = CarEscape::moves;
}

void CarEscapeHint::Update() {
  if (arrow && arrow->activeSelf() && CarEscape::moves != movesAtHint_) {
    arrow->SetActive(false);
    hintCar_ = -1;
    hintDir_ = 0;
  }
}

Routine CarEscapeHint::Say(std::string text) {
  if (!message) co_return;
  message->SetText(std::move(text));
  message->gameObject()->SetActive(true);
  co_await Wait(messageSeconds);
  // Checked again because the text may have been destroyed during the wait.
  if (message) message->gameObject()->SetActive(false);
}

}  // namespace bl
