/*
 * Pages through the car models, passes part choices to the car on show and displays which
 * alternatives it wears. carNum_ names the car, Target looks up its ShowCustomizedVehicle, and
 * Mark reads the shown alternatives back from that. A change of car goes through Target and a
 * choice goes through Choose, and both end in Mark once a car is found.
 */
#include "game/menu/VehicleCustomization.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "game/menu/ShowCustomizedVehicle.h"

namespace bl {

void VehicleCustomization::Reflect(Reflector& r) {
  r.field("Vehicles", Vehicles)
      .field("spoilerMarks", spoilerMarks)
      .field("signMarks", signMarks)
      .field("colorMarks", colorMarks)
      .field("rimMarks", rimMarks);
  r.op("ShowPreviousCar", this, &VehicleCustomization::ShowPreviousCar)
      .op("ShowNextCar", this, &VehicleCustomization::ShowNextCar)
      .op("ShowSpoiler", this, &VehicleCustomization::ShowSpoiler)
      .op("ShowSign", this, &VehicleCustomization::ShowSign)
      .op("ShowVehicleColor", this, &VehicleCustomization::ShowVehicleColor)
      .op("ShowRim", this, &VehicleCustomization::ShowRim);
}

ShowCustomizedVehicle* VehicleCustomization::target() const {
  return showCustomizedVehicleObj_.get();
}

void VehicleCustomization::Target() {
  // Cleared first, so that a missing car does not leave the earlier one as the target for choices.
  showCustomizedVehicleObj_ = {};
  if (carNum_ < 0 || carNum_ >= static_cast<int>(Vehicles.size()) || !Vehicles[carNum_]) return;
  showCustomizedVehicleObj_ = Vehicles[carNum_]->GetComponentInChildren<ShowCustomizedVehicle>(true);
  Mark();
}

void VehicleCustomization::Mark() {
  ShowCustomizedVehicle* t = target();
  const std::pair<CarPart, std::vector<Ref<GameObject>>*> rows[] = {
      {CarPart::Spoiler, &spoilerMarks}, {CarPart::Sign, &signMarks},
      {CarPart::Color, &colorMarks}, {CarPart::Rim, &rimMarks}};
  for (auto& [part, marks] : rows) {
    // With no target, or with none or several alternatives on show, this is -1 and matches no
    // mark, so the whole row is hidden.
    const int shown = t ? t->Shown(part) : -1;
    for (int i = 0; i < static_cast<int>(marks->size()); ++i) {
      if ((*marks)[i]) (*marks)[i]->SetActive(i == shown);
    }
  }
}

void VehicleCustomization::Awake() { Target(); }

void VehicleCustomization::OnEnable() {
  // The garage pages the same models: take over the car it has on show.
  for (int i = 0; i < static_cast<int>(Vehicles.size()); ++i) {
    if (Vehicles[i] && Vehicles[i]->activeSelf() && i != carNum_) {
      carNum_ = i;
      Target();
      return;
    }
  }
  // Reached when no other car is active: the target stands and only the marks are read again.
  Mark();
}

void VehicleCustomization::Page(int step) {
  const int count = static_cast<int>(Vehicles.size());
  if (count == 0) return;
  // The old car is switched off while carNum_ still points at it.
  if (carNum_ >= 0 && carNum_ < count && Vehicles[carNum_]) Vehicles[carNum_]->SetActive(false);
  // In C++ the remainder keeps the sign, hence the added count: with 5 cars, stepping -1 from car
  // 0 gives -1, then 4.
  carNum_ = ((carNum_ + step) % count + count) % count;
  if (Vehicles[carNum_]) Vehicles[carNum_]->SetActive(true);
  // Comes after the activation, because a model shown for the first time puts on its stored
  // choices then, and the marks should match those.
  Target();
}

void VehicleCustomization::ShowNextCar() { Page(1); }
void VehicleCustomization::ShowPreviousCar() { Page(-1); }

void VehicleCustomization::Choose(int part, int k) {
  if (auto* t = target()) t->Choose(static_cast<CarPart>(part), k);
  // The marks follow what the car shows, not k: an index outside the list hides every alternative
  // and leaves the row unmarked.
  Mark();
}

void VehicleCustomization::ShowSpoiler(int k) { Choose(static_cast<int>(CarPart::Spoiler), k); }
void VehicleCustomization::ShowSign(int k) { Choose(static_cast<int>(CarPart::Sign), k); }
void VehicleCustomization::ShowVehicleColor(int k) { Choose(static_cast<int>(CarPart::Color), k); }
void VehicleCustomization::ShowRim(int k) { Choose(static_cast<int>(CarPart::Rim), k); }

}  // namespace bl
