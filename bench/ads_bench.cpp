// What the simulated ad network costs a frame: a pump with nothing due, and a pump that
// hands one answer to the network's thread and waits for it to be raised.
#include <benchmark/benchmark.h>

#include <atomic>

#include "services/RecordingDevice.h"
#include "services/SimulatedAdNetwork.h"

namespace {

using namespace bl;

AdNetworkProfile Instant() {
  AdNetworkProfile p = *AdNetworkProfile::Find("fast");
  p.minLatency = p.maxLatency = 0;
  return p;
}

void BM_AdPumpIdle(benchmark::State& state) {
  RecordingDevice device;
  SimulatedAdNetwork net(Instant(), 1, nullptr);
  double t = 0;
  for (auto _ : state) net.Pump(t += 1.0 / 60);
}
BENCHMARK(BM_AdPumpIdle);

// A load answered in the frame it comes due: the main thread waits for the raise.
void BM_AdPumpWithAnAnswer(benchmark::State& state) {
  RecordingDevice device;
  SimulatedAdNetwork net(Instant(), 1, nullptr);
  auto ad = net.CreateBanner("b", AdSize::Banner, AdPosition::Bottom);
  std::atomic<int> answers{0};
  AdEvents e;
  e.loaded = [&] { ++answers; };
  e.failedToLoad = [&](const AdError&) { ++answers; };
  ad->Subscribe(e);
  double t = 0;
  for (auto _ : state) {
    ad->Load({});
    net.Pump(t += 1.0 / 60);
  }
  state.counters["answered"] =
      benchmark::Counter(answers.load(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AdPumpWithAnAnswer)->UseRealTime();

}  // namespace
