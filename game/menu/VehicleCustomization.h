#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

class ShowCustomizedVehicle;

// The customisation screen: pages through the car models (wrapping at both ends) and
// dresses the car on show through its ShowCustomizedVehicle. Opened over the garage, it
// starts on whichever car the garage has on show.
class VehicleCustomization : public Behaviour {
 public:
  std::vector<Ref<GameObject>> Vehicles;  // only the car on show is active
  // Per part kind, one mark per choice button: the mark of the alternative the car on show
  // wears is shown, the others hidden.
  std::vector<Ref<GameObject>> spoilerMarks, signMarks, colorMarks, rimMarks;

  void Awake() override;
  void OnEnable() override;

  void ShowPreviousCar();
  void ShowNextCar();
  void ShowSpoiler(int k);
  void ShowSign(int k);
  void ShowVehicleColor(int k);
  void ShowRim(int k);

  int carNum() const { return carNum_; }
  ShowCustomizedVehicle* target() const;

  void Reflect(Reflector& r) override;

 private:
  void Page(int step);
  void Target();
  void Choose(int part, int k);
  void Mark();

  int carNum_ = 0;
  Ref<ShowCustomizedVehicle> showCustomizedVehicleObj_;
};

}  // namespace bl
