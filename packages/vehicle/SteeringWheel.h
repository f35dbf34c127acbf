#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/ui/PointerHandler.h"

namespace bl {

// The on-screen steering wheel, on a widget that it turns. Dragging round its middle turns
// it (clockwise steers right) up to `maximumSteeringAngle` either way; let go, it springs
// back to straight at `returnSpeed`. Cars read input(): -1 full left to 1 full right.
// While it or its image is disabled it takes no touch and reads straight.
class SteeringWheel : public Behaviour, public PointerHandler {
 public:
  float maximumSteeringAngle = 200.f;  // degrees of wheel at full lock
  float returnSpeed = 400.f;           // degrees per second back to straight

  float angle() const { return angle_; }  // degrees, positive to the right
  float input() const;
  bool held() const { return !pointers_.empty(); }
  // Enabled, active and its image (if any) enabled.
  bool Shown() const;

  // The wheel the cars follow: the first one shown, else null.
  static SteeringWheel* Find();

  void Update() override;
  void OnAttached() override;
  void OnDisable() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void Reflect(Reflector& r) override;

 private:
  bool Centre(glm::vec2& out) const;  // the wheel's middle on screen, in pixels
  void TurnTo(const PointerEventData& e);
  void Show();

  float angle_ = 0.f;
  float lastPointerAngle_ = 0.f;
  bool haveLast_ = false;
  std::vector<int> pointers_;
};

}  // namespace bl
