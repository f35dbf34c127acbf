// What a scene change costs on the frames the player sees: reading a scene's file (done on
// the frame after the request) and building its objects (the frame of the swap).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/DataValue.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"
#include "game/modules/GameModules.h"

namespace {

using namespace bl;

void BM_ReadSceneFile(benchmark::State& state, const char* scene) {
  const std::string path = std::string(BAYLINE_CONTENT_DIR) + "/scenes/" + scene + ".json";
  for (auto _ : state) {
    DataValue data;
    std::string err;
    if (!SceneLoader::ReadFile(path, data, err)) state.SkipWithError(err.c_str());
    benchmark::DoNotOptimize(data);
  }
}
BENCHMARK_CAPTURE(BM_ReadSceneFile, Menu, "Menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadSceneFile, Advanced, "Advanced")->Unit(benchmark::kMillisecond);

void BM_LoadScene(benchmark::State& state, const char* scene) {
  RegisterGameModules();
  Harness h;
  h.engine().SetContentDir(BAYLINE_CONTENT_DIR);
  for (auto _ : state) {
    if (!h.LoadScene(scene)) state.SkipWithError("load failed");
  }
}
BENCHMARK_CAPTURE(BM_LoadScene, Menu, "Menu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LoadScene, Advanced, "Advanced")->Unit(benchmark::kMillisecond);

}  // namespace
