// Cost of the desktop progress store: a durable write (one fsynced WAL commit), a read,
// and opening a store of a played-through size. Set TMPDIR to measure another disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "backend/store/SqliteStore.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;
using bl::SqliteStore;

class BenchDir {
 public:
  BenchDir() {
    std::string tmpl = (fs::temp_directory_path() / "bayline-store-bench-XXXXXX").string();
    if (mkdtemp(tmpl.data())) path_ = tmpl;
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  std::string File() const { return (path_ / SqliteStore::kFileName).string(); }

 private:
  fs::path path_;
};

// About what a player who has seen everything leaves behind.
void Fill(SqliteStore& s) {
  s.SetInt("coins", 12345);
  for (int i = 1; i <= 11; ++i) s.SetInt("UnlockedCar" + std::to_string(i), 1);
  for (int i = 1; i <= 40; ++i) s.SetString("Level" + std::to_string(i), "Clear");
  for (const char* set : {"BasicMode1Level", "BasicMode2Level", "BasicMode3Level",
                          "OneTouchModeLevel", "DrivingModeLevel"}) {
    for (int i = 0; i < 10; ++i) s.SetInt(set + std::to_string(i) + "Stars", 3);
  }
}

void BM_StoreSetInt(benchmark::State& state) {
  bl::Log::SetConsoleEnabled(false);
  BenchDir dir;
  SqliteStore s(dir.File());
  Fill(s);
  int32_t v = 0;
  for (auto _ : state) s.SetInt("coins", ++v);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_StoreSetStringNewKeys(benchmark::State& state) {
  bl::Log::SetConsoleEnabled(false);
  BenchDir dir;
  SqliteStore s(dir.File());
  int n = 0;
  for (auto _ : state) s.SetString("Key" + std::to_string(++n), "Clear");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreSetStringNewKeys)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
  bl::Log::SetConsoleEnabled(false);
  BenchDir dir;
  SqliteStore s(dir.File());
  Fill(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.GetInt("DrivingModeLevel7Stars"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StoreGetInt)->Unit(benchmark::kMicrosecond);

// Start-up: open, check the file and prepare (what the game pays once per run).
void BM_StoreOpen(benchmark::State& state) {
  bl::Log::SetConsoleEnabled(false);
  BenchDir dir;
  {
    SqliteStore s(dir.File());
    Fill(s);
  }
  for (auto _ : state) {
    SqliteStore s(dir.File());
    benchmark::DoNotOptimize(s.persistent());
  }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
