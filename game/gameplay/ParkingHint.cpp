/*
 * Compares the player's car with the bay every frame and shows one hint once the car has stayed
 * inside long enough. Measure reduces the car's pose to a Fit, Hint picks the first unmet demand
 * from it, and Show passes it to the label only when it changes. PlayerFit offers the same
 * measurement on request, without the delay.
 */
#include "game/gameplay/ParkingHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/physics/RaycastVehicle.h"
#include "engine/ui/Text.h"
#include "game/common/HudTexts.h"
#include "game/gameplay/GuiManager.h"
#include "packages/vehicle/CarController.h"

namespace bl {

void ParkingHint::Reflect(Reflector& r) {
  r.field("size", size, Range::Above(0, 100)).field("farLine", farLine).field("hintText", hintText);
  r.field("straightAngle", straightAngle, Range::Between(0, 90)).field("stoppedSpeed", stoppedSpeed, Range::Between(0, 100));
  r.field("hintDelay", hintDelay, Range::Between(0, 60));
}

ParkingHint::Fit ParkingHint::Measure(const CarController& car) const {
  Fit f;
  const Transform& bay = transform();
  // In the bay's own frame the test is a plain box around the origin, with height ignored. The
  // default size gives limits of 1.35 sideways and 2.75 along the bay.
  const glm::vec3 local = bay.InverseTransformPoint(car.transform().position());
  const glm::vec2 half = size * 0.5f;
  f.inside = std::abs(local.x) <= half.x && std::abs(local.z) <= half.y;
  f.offset = std::abs(local.x);
  const glm::vec3 fwd = bay.InverseTransformDirection(car.transform().forward());
  float deg = std::abs(glm::degrees(std::atan2(fwd.x, fwd.z)));  // 0 .. 180
  f.facingIn = deg <= 90.f;
  // Folding at 90 lets a car that backed in count as straight: 170 degrees becomes an angle of 10
  // with `facingIn` false.
  f.angle = std::min(deg, 180.f - deg);
  f.speed = std::abs(car.speed());
  // Without a vehicle both wheel counts stay 0, so Hint's wheel test asks for nothing.
  if (const RaycastVehicle* v = car.vehicle()) {
    f.wheels = v->wheelCount();
    for (int i = 0; i < f.wheels; ++i) {
      const glm::vec3 w = bay.InverseTransformPoint(v->wheel(i).position);
      f.wheelsIn += std::abs(w.x) <= half.x && std::abs(w.z) <= half.y;
    }
  }
  return f;
}

// The order is the priority: a car with three of four wheels in and 20 degrees off is told about
// the wheels first.
std::string ParkingHint::Hint(const Fit& f) const {
  if (!f.inside) return "";
  if (f.wheelsIn < f.wheels) return HudTexts::ParkingHint(HudTexts::Parking::WheelsIn);
  if (f.angle > straightAngle) return HudTexts::ParkingHint(HudTexts::Parking::Straighten);
  if (f.speed > stoppedSpeed) return HudTexts::ParkingHint(HudTexts::Parking::Stop);
  if (farLine) return HudTexts::ParkingHint(f.facingIn ? HudTexts::Parking::PullOn : HudTexts::Parking::BackOn);
  return "";
}

CarController* ParkingHint::Player() const {
  GameObject* p = Engine::Current().world().FindWithTag("Player");
  return p ? p->GetComponentInParent<CarController>() : nullptr;
}

ParkingHint::Fit ParkingHint::PlayerFit() const {
  const CarController* c = Player();
  return c ? Measure(*c) : Fit{};
}

void ParkingHint::LateUpdate() {
  const GuiManager* gui = GuiManager::instance.get();
  const CarController* c = Player();
  // Once cleared (or held by the level) there is nothing to say.
  if (!c || (gui && gui->levelCleared()) || c->isHeld()) {
    inBay_ = 0.f;
    Show("");
    return;
  }
  const Fit f = Measure(*c);
  // Leaving the bay resets the count, so separate short visits do not add up to the delay.
  inBay_ = f.inside ? inBay_ + Time::deltaTime() : 0.f;
  Show(inBay_ >= hintDelay ? Hint(f) : std::string());
}

void ParkingHint::OnDisable() { Show(""); }

void ParkingHint::Show(const std::string& hint) {
  // Spares the label a rewrite every frame. As `shown_` starts empty, an empty hint before the
  // first real one leaves the label and its backing as the scene set them.
  if (hint == shown_) return;
  shown_ = hint;
  if (Text* t = hintText.get()) {
    t->SetText(hint);
    // The label's backing is its parent.
    if (GameObject* back = t->gameObject()->parent()) back->SetActive(!hint.empty());
  }
}

}  // namespace bl
