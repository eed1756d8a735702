// A whole stage simulated headless on the test battle bench: loading, the fast start, every
// wave, the level-up picks and the result. Reports simulated battle seconds per wall second
// (goal: at least 500, that is 500x real time).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "core/battle/battle_bench.h"
#include "engine/core/engine.h"

namespace {

void BM_StageHeadless(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("bunker_bench_battle_" + std::to_string(::getpid()))).string();
  double simulated = 0.0;
  double wall = 0.0;
  long long frames = 0;
  std::uint64_t seed = 1;
  for (auto _ : state) {
    BattleBenchOptions o;
    o.resourceDir = std::string(BUNKER_BINARY_DIR) + "/res";
    o.dataDir = dir;
    o.stage = stage;
    o.seed = seed++;
    o.pick = EBenchPick::Random;
    BattleBench bench(o);
    if (!bench.Init() || !bench.SetUp() || !bench.Enter()) {
      state.SkipWithError(bench.Error().c_str());
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    if (!bench.RunToEnd(2000000)) {
      state.SkipWithError("the stage did not finish");
      return;
    }
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += bench.Engine().GetTime().GameTime();
    frames += bench.Frames();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_StageHeadless)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
