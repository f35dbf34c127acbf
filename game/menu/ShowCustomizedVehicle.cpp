/*
 * Shows one alternative per part kind of a car and keeps the choice in PlayerPrefs under a key
 * made from the kind and the car number. Both Choose and the restore on Awake switch the objects
 * through Show. Shown reads the result back from the objects' active flags, not from the stored
 * value.
 */
#include "game/menu/ShowCustomizedVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflector.h"
#include "engine/store/PlayerPrefs.h"
#include "game/common/ProgressKeys.h"
#include "game/menu/RimSet.h"

namespace bl {
namespace {

constexpr CarPart kParts[] = {CarPart::Spoiler, CarPart::Sign, CarPart::Color, CarPart::Rim};

std::string KeyOf(CarPart part, int car) {
  switch (part) {
    case CarPart::Spoiler:
      return keys::CarSpoiler(car);
    case CarPart::Sign:
      return keys::CarSign(car);
    case CarPart::Color:
      return keys::CarColor(car);
    case CarPart::Rim:
      // Rim leaves the switch for the final return, so every path yields a key.
      break;
  }
  return keys::CarRim(car);
}

}  // namespace

void ShowCustomizedVehicle::Reflect(Reflector& r) {
  r.field("spoilers", spoilers)
      .field("signs", signs)
      .field("colorMats", colorMats)
      .field("rims", rims)
      .field("carNumber", carNumber);
}

std::vector<Ref<GameObject>>& ShowCustomizedVehicle::Alternatives(CarPart part) {
  switch (part) {
    case CarPart::Spoiler:
      return spoilers;
    case CarPart::Sign:
      return signs;
    case CarPart::Color:
      return colorMats;
    case CarPart::Rim:
      break;
  }
  return rims;
}

void ShowCustomizedVehicle::Awake() { WearStoredChoices(); }

void ShowCustomizedVehicle::Show(CarPart part, int k) {
  auto& list = Alternatives(part);
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    // An empty slot is passed over but still counts, so the indices after it keep matching the
    // stored choices.
    if (!list[i]) continue;
    list[i]->SetActive(i == k);
    if (auto* set = list[i]->GetComponent<RimSet>()) set->Show(i == k);
  }
}

void ShowCustomizedVehicle::Choose(CarPart part, int k) {
  Show(part, k);
  // Only a real alternative is kept: a stored "none of them" would strip the body off.
  if (carNumber >= 0 && k >= 0 && k < static_cast<int>(Alternatives(part).size())) {
    PlayerPrefs::SetInt(KeyOf(part, carNumber), k);
  }
}

void ShowCustomizedVehicle::WearStoredChoices() {
  if (carNumber < 0) return;
  for (CarPart part : kParts) {
    const int n = static_cast<int>(Alternatives(part).size());
    // The fallback to 0 below needs at least one alternative to point at.
    if (n == 0) continue;
    int k = PlayerPrefs::GetInt(KeyOf(part, carNumber));
    // With 3 alternatives, a stored 5 or -1 shows number 0; the stored value itself is left as it
    // is.
    if (k < 0 || k >= n) k = 0;
    Show(part, k);
  }
}

int ShowCustomizedVehicle::Shown(CarPart part) {
  int shown = -1;
  auto& list = Alternatives(part);
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    if (!list[i] || !list[i]->activeSelf()) continue;
    if (shown >= 0) return -1;
    shown = i;
  }
  return shown;
}

}  // namespace bl
