/*
 * Times a drive from the car's first real movement until the stars are asked for, and rates it by
 * time, par and hits. Update first looks for the active player car, then watches its distance from
 * the start. EarnedStars stops the clock. A negative time means "not yet" for both the start and
 * the end.
 */
#include "game/gameplay/DriveScore.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/common/InRange.h"
#include "game/common/LevelRecord.h"
#include "game/gameplay/HitCounter.h"
#include "game/levels/LevelInfo.h"

namespace bl {

void DriveScore::Reflect(Reflector& r) {
  LevelScore::Reflect(r);
  r.field("levels", levels).field("moveThreshold", moveThreshold, Range::Between(0, 1000));
}

void DriveScore::Update() {
  if (endTime_ >= 0) return;
  if (!car_) {
    // The level set-up switches the chosen car on in its own start.
    for (GameObject* car : Engine::Current().world().FindGameObjectsWithTag("Player")) {
      if (!car->activeInHierarchy()) continue;
      car_ = car;
      start_ = car->transform().position();
      counter_ = car->GetComponent<HitCounter>();
      if (!counter_) counter_ = car->AddComponent<HitCounter>();
      break;
    }
    // The distance is looked at from the next frame on, when start_ is known.
    return;
  }
  // With the default of 0.5, settling by 0.4 m does not start the clock.
  if (startTime_ < 0 && glm::length(car_->transform().position() - start_) > moveThreshold) {
    startTime_ = Time::time();
  }
}

double DriveScore::drivenSeconds() const {
  if (startTime_ < 0) return 0;
  // Started at 12 and read at 20 gives 8; once the end is set at 30 it stays 18.
  return (endTime_ >= 0 ? endTime_ : Time::time()) - startTime_;
}

int DriveScore::hits() const { return counter_ ? counter_->hits : 0; }

int DriveScore::EarnedStars(int index) {
  // Only the first call sets the end, so asking again gives the same time.
  if (endTime_ < 0) endTime_ = Time::time();
  // A level without a par is scored on its hits alone.
  double par = 0;
  if (levels && InRange(levels->children(), index)) {
    if (auto* info = levels->children()[static_cast<size_t>(index)]->GetComponent<LevelInfo>()) par = info->par;
  }
  return DriveStars(drivenSeconds(), par, hits());
}

}  // namespace bl
