// Loading a mode scene headless: the scene file plus, since levels are data, every level
// file of its mode read and built into the scene's switched-off level groups.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/testing/Harness.h"
#include "game/modules/GameModules.h"

namespace {

using namespace bl;

void BM_LoadModeScene(benchmark::State& state, const char* mode) {
  RegisterGameModules();
  Log::SetConsoleEnabled(false);
  Harness h;  // reads $BAYLINE_CONTENT_DIR when set, so another checkout can be measured
  for (auto _ : state) {
    if (!h.LoadScene(mode)) {
      state.SkipWithError(h.scenes().lastError().c_str());
      break;
    }
  }
  Log::SetConsoleEnabled(true);
}
BENCHMARK_CAPTURE(BM_LoadModeScene, Career, "Career")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadModeScene, Advanced, "Advanced")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadModeScene, OneTouch, "One Touch")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadModeScene, Menu, "Menu")->Unit(benchmark::kMillisecond);

}  // namespace
