#include "game/guidance/lr_LineController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/gameplay/DestinationTrigger.h"
#include "packages/vehicle/CarController.h"

namespace bl {

void lr_LineController::Reflect(Reflector& r) {
  // The car and the destination at least; further points are further vertices.
  r.field("points", points).count("points", points.size(), Range::Between(2, 1000));
  r.field("lift", lift, Range::Between(0, 10));
}

void lr_LineController::Awake() { line_ = gameObject()->GetComponent<LineRenderer>(); }

void lr_LineController::Start() { StartCoroutine(GetPoints()); }

Routine lr_LineController::GetPoints() {
  // The level set-up switches the car on after the level's objects have started.
  const double until = Time::time() + kSetUpDelay;
  while (Time::time() < until) co_await NextFrame();
  World& world = Engine::Current().world();
  auto* goal = world.FindObjectOfType<DestinationTrigger>();
  // A bay level has no destination: the line stays as drawn rather than pointing nowhere.
  if (!goal || goal->transform().childCount() == 0) co_return;
  auto* car = world.FindObjectOfType<CarController>();
  std::vector<Ref<GameObject>> line = points;
  if (line.size() < 2) line.resize(2);
  line[0] = car ? car->gameObject() : nullptr;
  line[1] = goal->transform().GetChild(0)->gameObject();
  SetUpLine(std::move(line));
}

void lr_LineController::SetUpLine(std::vector<Ref<GameObject>> line) {
  points = std::move(line);
  if (line_) line_->SetPositionCount(static_cast<int>(points.size()));
}

void lr_LineController::Update() {
  if (!line_ || points.size() < 2 || !points[1]) return;
  for (size_t i = 0; i < points.size(); ++i) {
    // A point that has gone (the car of a finished level) leaves its vertex where it was.
    if (points[i]) {
      line_->SetPosition(static_cast<int>(i),
                         points[i]->transform().position() + glm::vec3(0, lift, 0));
    }
  }
}

}  // namespace bl
