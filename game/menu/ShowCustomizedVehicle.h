#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace bl {

// The part kinds a car can be dressed in.
enum class CarPart { Spoiler, Sign, Color, Rim };

// The interchangeable parts of one car model: per kind a list of alternatives, of which one
// is meant to show. Colour variants are whole objects carrying a differently painted body.
// A model that knows its garage number wears the choices stored for that car as soon as it
// is first shown, in the menu and in a level alike.
class ShowCustomizedVehicle : public Behaviour {
 public:
  std::vector<Ref<GameObject>> spoilers;
  std::vector<Ref<GameObject>> signs;
  std::vector<Ref<GameObject>> colorMats;
  std::vector<Ref<GameObject>> rims;
  int carNumber = -1;  // the garage car whose stored choices it wears; -1: none

  void Awake() override;

  // Shows alternative k of a kind and hides the others; an index outside the list hides
  // every alternative of that kind.
  void Show(CarPart part, int k);
  // Shows k and, when it is one of the list, keeps it as this car's choice.
  void Choose(CarPart part, int k);
  // The stored choices, each read back as 0 when it no longer names an alternative.
  void WearStoredChoices();

  std::vector<Ref<GameObject>>& Alternatives(CarPart part);
  // The alternative of a kind that shows, or -1 when none (or more than one) does.
  int Shown(CarPart part);

  void Reflect(Reflector& r) override;
};

}  // namespace bl
