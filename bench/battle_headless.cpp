// A whole stage simulated headless on the test battle bench: loading, the fast start, every
// wave, the level-up picks and the result. Reports simulated battle seconds per wall second
// (goal: at least 1,000, that is 1,000x real time) and per second of this process's CPU time (the
// same figure without the other programs of a shared machine).
//
//   build/release/bench/bench_battle_headless                      every normal stage
//   build/release/bench/bench_battle_headless --benchmark_filter=BM_StageHeadless/5/   stage 5 only
//   build/release/bench/bench_battle_headless --benchmark_filter=BM_StageHeadless/200   the boss stages
//   build/release/bench/bench_battle_headless --deck=6,1,11,5,8   with these heroes (numbers)
//   build/release/bench/bench_battle_headless --benchmark_filter=BM_StageHeadless_Deck   the decks below
//
// Beside the bench's own deck every stage also runs with three decks of its own (rows
// BM_StageHeadless_Deck<name>/<stage>): the first hero group (Cao Cao, Dian Wei, Diao Chan, Guan
// Yu, Liu Bei), the second (Lu Bu, Sun Shangxiang, Xiahou Dun, Zhang Fei, Zhao Yun) and all eleven
// kinds.
#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/battle/battle_bench.h"
#include "engine/core/engine.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_StageHeadless(benchmark::State& state, const std::vector<int>& deck) {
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
    if (!deck.empty()) o.deck = deck;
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
/// The heroes of a --deck=a,b,c argument (removed from the arguments); empty for the bench's own.
std::vector<int> TakeDeck(int& argc, char** argv) {
  std::vector<int> deck;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--deck=", 7) != 0) continue;
    const std::string list = argv[i] + 7;
    std::size_t pos = 0;
    while (pos < list.size()) {
      const std::size_t comma = list.find(',', pos);
      const std::string item = list.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
      if (!item.empty()) deck.push_back(std::stoi(item));
      if (comma == std::string::npos) break;
      pos = comma + 1;
    }
    for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
    --argc;
    break;
  }
  return deck;
}

/// Every normal stage of our data (1 to 20) and every elite stage by index, each ending on a boss
/// kind (2001: 90003, 2002-2004: 90001, 2005: 90002, 2006-2008: 90004-90006, 2009-2012:
/// 90007-90010), with one deck.
void RegisterStages(const std::string& name, const std::vector<int>& deck) {
  const auto run = [deck](benchmark::State& state) { BM_StageHeadless(state, deck); };
  benchmark::RegisterBenchmark(name.c_str(), run)->DenseRange(1, 20)->Unit(benchmark::kMillisecond)->MinTime(1.0);
  benchmark::RegisterBenchmark(name.c_str(), run)->DenseRange(2001, 2012)->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterStages("BM_StageHeadless", TakeDeck(argc, argv));
  RegisterStages("BM_StageHeadless_DeckFirstGroup", {6, 1, 11, 5, 8});
  RegisterStages("BM_StageHeadless_DeckSecondGroup", {7, 9, 10, 4, 3});
  RegisterStages("BM_StageHeadless_DeckAllEleven", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
