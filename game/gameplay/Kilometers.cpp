#include "game/gameplay/Kilometers.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/ui/Text.h"

namespace bl {

void Kilometers::Reflect(Reflector& r) {
  // At most a refresh per frame is seen; a rate of 0 would never come round.
  r.field("distanceMove", distanceMove).field("speed", speed, Range::Above(0, 1000));
  r.op("Refresh", this, &Kilometers::Refresh);
}

void Kilometers::Start() {
  if (speed <= 0) {
    // A zero rate would refresh on every frame for ever; the scene must set one.
    Log::Format("Kilometers on '{}': speed must be above 0", gameObject()->path());
    return;
  }
  InvokeRepeating("Refresh", 0, 1.f / speed);
}

void Kilometers::Refresh() {
  if (distanceMove) distanceMove->SetText("1");
}

}  // namespace bl
