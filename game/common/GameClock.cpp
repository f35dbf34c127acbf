#include "game/common/GameClock.h"

#include "engine/core/Time.h"

namespace bl {
namespace {
// Sums of frame times drift; the clock counts as there within a microsecond, as the
// engine's own waits do.
constexpr double kEpsilon = 1e-6;
}  // namespace

double ClockStamp(double seconds) { return Time::time() + seconds; }

bool ClockReached(double stamp) { return Time::time() + kEpsilon >= stamp; }

}  // namespace bl
