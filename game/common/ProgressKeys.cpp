/*
 * Builds the numbered keys of the progress store and keeps coin sums within 32 bits. AddCoins and
 * RecordLevelCleared both take their new balance from CoinsPlus, the first storing it alone, the
 * second together with a level's progress.
 */
#include "game/common/ProgressKeys.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/store/PlayerPrefs.h"

namespace bl {
namespace keys {

std::string UnlockedCar(int n) { return "UnlockedCar" + std::to_string(n); }
std::string CarSpoiler(int n) { return "CarSpoiler" + std::to_string(n); }
std::string CarSign(int n) { return "CarSign" + std::to_string(n); }
std::string CarColor(int n) { return "CarColor" + std::to_string(n); }
std::string CarRim(int n) { return "CarRim" + std::to_string(n); }

// `i` counts from 0, unlike the level numbers of LevelClear.
std::string LevelStars(std::string_view setPrefix, int i) {
  return std::string(setPrefix) + std::to_string(i) + "Stars";
}

std::string LevelClear(int n) { return std::string(Level) + std::to_string(n); }

}  // namespace keys

int32_t CoinsPlus(int32_t coins, int64_t amount) {
  // The amount is clamped first so that the 64-bit sum cannot overflow; then 2147483600 + 100 is
  // held at 2147483647.
  const int64_t sum = static_cast<int64_t>(coins) + std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX);
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

int32_t AddCoins(int64_t amount) {
  const int32_t balance = CoinsPlus(PlayerPrefs::GetInt(keys::coins), amount);
  PlayerPrefs::SetInt(keys::coins, balance);
  return balance;
}

bool RecordLevelCleared(std::string_view progressKey, std::optional<int32_t> progress, int64_t coins) {
  std::vector<KeyValueStore::Change> changes;
  // Without `progress` only the coins are written, so the stored progress stays as it is.
  if (progress) changes.push_back(KeyValueStore::Change::Int(progressKey, *progress));
  changes.push_back(KeyValueStore::Change::Int(keys::coins, CoinsPlus(PlayerPrefs::GetInt(keys::coins), coins)));
  return PlayerPrefs::Commit(changes);
}

}  // namespace bl
