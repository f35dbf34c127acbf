// One frame of a shipped level headless, while the autopilot drives it: the level's
// scripts, traffic, walkers, physics and the vehicle, without drawing. The levels measured
// are the busiest with road rules: main-road traffic behind a give-way line, a ferry with
// a light and a junction, a light with walkers.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MemoryStore.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/testing/Harness.h"
#include "game/common/HandOverState.h"
#include "game/common/Mode.h"
#include "game/gameplay/GameManager.h"
#include "game/modules/GameModules.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/AutopilotRoute.h"
#include "packages/vehicle/CarController.h"

namespace {

using namespace bl;

void BM_FrameOfALevelDriven(benchmark::State& state, const char* mode, int index) {
  RegisterGameModules();
  Log::SetConsoleEnabled(false);
  Harness h;
  h.engine().SetStore(std::make_unique<MemoryStore>());
  ResetHandOverState();
  const Mode* m = ModeCatalogue::Get().Find(mode);
  MenuManagerStatics::modeLoaded = mode;
  MenuManagerStatics::currentLevelNum = index;
  MenuManagerStatics::currentCarNum = 0;
  if (m) PlayerPrefs::SetInt(m->progressKey, index);
  if (!m || !h.LoadScene(mode)) {
    state.SkipWithError("the mode scene did not load");
    return;
  }
  h.Frame();
  GameManager* gm = GameManager::instance.get();
  GameObject* car = gm && !gm->cars.empty() ? gm->cars[0].get() : nullptr;
  GameObject* levels = h.Find("Levels");
  GameObject* route =
      levels ? levels->FindChild("Level " + std::to_string(index + 1) + "/Route") : nullptr;
  if (!car || !route) {
    state.SkipWithError("no car or no route");
    return;
  }
  h.RunFor(m->isLesson() ? 7.0 : 1.5);  // the controls come up
  auto* pilot = GameObject::Create("Autopilot")->AddComponent<Autopilot>();
  pilot->car = car->GetComponent<CarController>();
  pilot->routeFrom = route->GetComponent<AutopilotRoute>();
  for (auto _ : state) h.Frame();
  state.counters["arrived"] = pilot->status() == Autopilot::Status::Arrived;
  Log::SetConsoleEnabled(true);
  ResetHandOverState();
}
// 1200 frames: the first 20 s of the drive, every frame measured.
BENCHMARK_CAPTURE(BM_FrameOfALevelDriven, Advanced2GiveWay, "Advanced", 1)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameOfALevelDriven, Advanced4FerryAndLight, "Advanced", 3)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FrameOfALevelDriven, OneTouch1LightAndWalkers, "One Touch", 0)
    ->Iterations(1200)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
