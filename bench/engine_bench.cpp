// Frame cost of the runtime itself, and the cost of building a scene from JSON.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflector.h"
#include "engine/testing/Harness.h"

namespace {

using namespace bl;

// A typical small script: reads its transform, moves a little, keeps a timer.
class Spinner : public Behaviour {
 public:
  float speed = 30.f;
  float t = 0;
  void Update() override {
    t += Time::deltaTime();
    transform().Rotate({0, speed * Time::deltaTime(), 0});
  }
  // These names are the keys used in the scene's JSON: SceneJson gives speed as 45 in place of the
  // default 30 and leaves t out.
  void Reflect(Reflector& r) override { r.field("speed", speed).field("t", t); }
};

// Lays the objects out in rows of 50 along x, one row per unit of z: object 120 stands at x 20, z
// 2. The component type must be registered under the same name before the text is loaded.
std::string SceneJson(int objects) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < objects; ++i) {
    if (i) s += ",";
    s += R"({"name": "Prop )" + std::to_string(i) + R"(", "position": [)" + std::to_string(i % 50) +
         ", 0, " + std::to_string(i / 50) +
         R"(], "components": [{"type": "BenchSpinner", "speed": 45}]})";
  }
  return s + "]}";
}

void BM_FrameWith2000TickingObjects(benchmark::State& state) {
  ComponentRegistry::Get().Register<Spinner>("BenchSpinner");
  Harness h;
  h.LoadSceneJson(SceneJson(2000), "Bench");
  // One frame runs untimed, so work done only in the first frame after loading stays out of the
  // figure.
  h.Frame();
  for (auto _ : state) h.Frame();
  // Counts 2000 items per frame, so the reported rate is objects ticked per second.
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameWith2000TickingObjects)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf2000ObjectsFromJson(benchmark::State& state) {
  ComponentRegistry::Get().Register<Spinner>("BenchSpinner");
  Harness h;
  // Built once, outside the timed loop, so putting the string together is not measured.
  std::string json = SceneJson(2000);
  for (auto _ : state) {
    if (!h.LoadSceneJson(json, "Bench")) state.SkipWithError("load failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(json.size()));
}
BENCHMARK(BM_LoadSceneOf2000ObjectsFromJson)->Unit(benchmark::kMillisecond);

}  // namespace

