#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class CarController;
class Text;

// Says, while the player's car is in the goal bay but has not cleared the level, what is
// still missing ("All four wheels in", "Straighten up", "Stop fully", and for a bay the
// way on to its far line), and measures how well the car stands in it (its angle to the
// bay and its offset from the bay's middle line) for the level-cleared panel. It sits on
// the bay's object: local +z is the way into the bay, `size` its width and length.
class ParkingHint : public Behaviour {
 public:
  glm::vec2 size{2.7f, 5.5f};
  bool farLine = true;      // a bay cleared at its far line (not a gap along a kerb)
  Ref<Text> hintText;       // the HUD's hint label; its object is shown while a hint is
  float straightAngle = 8.f;  // degrees off the bay that still count as straight
  float stoppedSpeed = 3.f;   // km/h
  float hintDelay = 0.8f;     // seconds in the bay before a hint shows (a clean arrival needs none)

  struct Fit {
    bool inside = false;      // the car's middle is in the bay
    int wheelsIn = 0;         // of the car's wheels
    int wheels = 0;
    float angle = 0.f;        // degrees between the car and the bay, 0 .. 90
    float offset = 0.f;       // metres from the bay's middle line, sideways
    float speed = 0.f;        // km/h
    bool facingIn = true;     // the car's front points into the bay
  };
  Fit Measure(const CarController& car) const;
  // The hint for a fit, "" when nothing is missing (or the car is not in the bay).
  std::string Hint(const Fit& fit) const;

  // The fit of the player's car now (a zero fit when there is none).
  Fit PlayerFit() const;
  const std::string& shownHint() const { return shown_; }

  void LateUpdate() override;
  void OnDisable() override;
  void Reflect(Reflector& r) override;

 private:
  void Show(const std::string& hint);
  CarController* Player() const;

  std::string shown_;
  float inBay_ = 0.f;  // seconds the car's middle has been in the bay
};

}  // namespace bl
