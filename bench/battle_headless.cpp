// A whole stage simulated headless on the test battle bench: loading, the fast start, every
// wave, the level-up picks and the result. Reports simulated battle seconds per wall second
// (goal: at least 500, that is 500x real time) and per second of this process's CPU time (the
// same figure without the other programs of a shared machine).
//
//   build/release/bench/bench_battle_headless                      every normal stage
//   build/release/bench/bench_battle_headless --benchmark_filter=BM_StageHeadless/5/   stage 5 only
//   build/release/bench/bench_battle_headless --benchmark_filter=BM_StageHeadless/200   the boss stages
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "core/battle/battle_bench.h"
#include "engine/core/engine.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_StageHeadless(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("bunker_bench_battle_" + std::to_string(::getpid()))).string();
  double simulated = 0.0;
  double wall = 0.0;
  double cpu = 0.0;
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
    const double cpuStart = ProcessCpuSeconds();
    if (!bench.RunToEnd(2000000)) {
      state.SkipWithError("the stage did not finish");
      return;
    }
    cpu += ProcessCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    simulated += bench.Engine().GetTime().GameTime();
    frames += bench.Frames();
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  state.counters["sim_s_per_wall_s"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["sim_s_per_cpu_s"] = cpu > 0.0 ? simulated / cpu : 0.0;
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["sim_s"] = benchmark::Counter(simulated, benchmark::Counter::kAvgIterations);
}
// The normal stages of our data, 1 to 20.
BENCHMARK(BM_StageHeadless)->DenseRange(1, 20)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The elite stages by index, each ending on a boss kind of its own (2001: 90003, 2002-2004:
// 90001, 2005: 90002).
BENCHMARK(BM_StageHeadless)->DenseRange(2001, 2005)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
