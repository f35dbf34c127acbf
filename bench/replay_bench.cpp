// Replays: what a drive costs on disk, part by part, and how long going back in one takes.
// BAYLINE_REPLAY=FILE measures that recorded drive; without it the benchmarks skip.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/common/HandOverState.h"
#include "game/modules/GameModules.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayPlayer.h"

namespace {

using namespace bl;

bool Load(benchmark::State& state, Replay& r) {
  const char* file = std::getenv("BAYLINE_REPLAY");
  std::string error;
  if (!file || !Replay::ReadFile(file, r, error)) {
    state.SkipWithError(file ? error.c_str() : "set BAYLINE_REPLAY to a .blr file");
    return false;
  }
  return true;
}

// Bytes per minute of driving, whole and without each part.
void BM_ReplayBytesPerMinute(benchmark::State& state) {
  Replay r;
  if (!Load(state, r)) return;
  double seconds = 0;
  for (const Replay::Frame& f : r.frames) seconds += f.seconds;
  size_t whole = 0;
  for (auto _ : state) whole = r.Encode().size();
  Replay noTrack = r, noTimes = r, noEvents = r;
  noTrack.track.clear();
  for (auto& f : noTimes.frames) f.seconds = 1.0 / 60.0;
  for (auto& f : noEvents.frames) f.events.clear();
  const double perMinute = 60.0 / seconds;
  state.counters["minutes"] = seconds / 60.0;
  state.counters["bytes_per_min"] = whole * perMinute;
  state.counters["track_per_min"] = (whole - noTrack.Encode().size()) * perMinute;
  state.counters["times_per_min"] = (whole - noTimes.Encode().size()) * perMinute;
  state.counters["input_per_min"] = (whole - noEvents.Encode().size()) * perMinute;
}
BENCHMARK(BM_ReplayBytesPerMinute)->Unit(benchmark::kMicrosecond);

// From the end of the drive back to its start and on to the end again: the level made anew
// and played through without drawing.
void BM_ReplaySeekEndToStartToEnd(benchmark::State& state) {
  Replay r;
  if (!Load(state, r)) return;
  RegisterGameModules();
  Log::SetConsoleEnabled(false);
  auto make = [] {
    auto e = std::make_unique<Engine>();
    return e;
  };
  std::unique_ptr<Engine> engine = make();
  ReplayPlayer player;
  std::string error;
  if (!player.Begin(*engine, r, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  player.Seek(engine, player.frameCount(), make, error);
  for (auto _ : state) {
    player.Seek(engine, 0, make, error);
    player.Seek(engine, player.frameCount(), make, error);
  }
  state.counters["frames"] = static_cast<double>(player.frameCount());
  engine.reset();
  ResetHandOverState();
  Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_ReplaySeekEndToStartToEnd)->Unit(benchmark::kMillisecond);

}  // namespace
