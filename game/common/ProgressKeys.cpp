#include "game/common/ProgressKeys.h"

namespace bl {
namespace keys {

std::string UnlockedCar(int n) { return "UnlockedCar" + std::to_string(n); }
std::string CarSpoiler(int n) { return "CarSpoiler" + std::to_string(n); }
std::string CarSign(int n) { return "CarSign" + std::to_string(n); }
std::string CarColor(int n) { return "CarColor" + std::to_string(n); }
std::string CarRim(int n) { return "CarRim" + std::to_string(n); }

std::string LevelStars(std::string_view setPrefix, int i) {
  return std::string(setPrefix) + std::to_string(i) + "Stars";
}

std::string LevelClear(int n) { return std::string(Level) + std::to_string(n); }

}  // namespace keys

}  // namespace bl
