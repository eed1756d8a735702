// Loading every shipped table from the packed files of the build's res/: at once, and in the
// background as the loading screen does, where the longest main-thread slice (one Step) must
// stay far below a frame (16.7 ms at 60 Hz).
//   cmake --build <release dir> --target bench_table_load content && <release dir>/bench/bench_table_load
// The resources are found next to the binary (../res) or in BUNKER_RES_DIR.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tables/table_load_job.h"
#include "tables/table_source.h"
#include "tables/tool_data.h"
#include "engine/core/log.h"
#include "engine/data/assets.h"
#include "user/util/build_settings.h"
#include "user/util/utile_class_files.h"

namespace {
std::filesystem::path ResDir() {
  if (const char* env = std::getenv("BUNKER_RES_DIR")) return env;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "res";
}

struct Game {
  std::filesystem::path data = std::filesystem::temp_directory_path() / ("bunker_bench_" + std::to_string(::getpid()));
  engine::Assets assets{engine::AssetsConfig{data, ResDir()}};
  Utile_Class_Files files{data.string(), BuildSettings::Builtin(), &assets};

  void SetUp(ToolData& td) {
    td.SetSource(MakeTableSource(files));
    td.SetContext(MakeTableContext(files, EMarketType::Google));
    td.SetLanguage("ko");
  }
  ~Game() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
};

void BM_TableLoad_AtOnce(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  Game game;
  int64_t bytes = 0;
  for (auto _ : state) {
    ToolData td;
    game.SetUp(td);
    TableLoadReport report = td.LoadDefaultTables(-1);
    if (!report.IsClean() || report.Rows == 0) {
      state.SkipWithError("the shipped tables did not load cleanly (is res/ built?)");
      return;
    }
    bytes = report.Bytes;
    benchmark::DoNotOptimize(td.Get_TItemInfo(2));
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["table_text_KB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_TableLoad_AtOnce)->Unit(benchmark::kMillisecond);

void BM_TableLoad_Background(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  Game game;
  int64_t bytes = 0;
  double longestSliceMs = 0;
  int64_t steps = 0;
  for (auto _ : state) {
    ToolData td;
    game.SetUp(td);
    td.Init();
    auto job = td.LoadAllTablesAsync(true);
    while (true) {
      auto start = std::chrono::steady_clock::now();
      bool done = job->Step();
      double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      longestSliceMs = std::max(longestSliceMs, ms);
      ++steps;
      if (done) break;
      std::this_thread::yield();
    }
    if (job->Failed() || !td.GetReport().IsClean()) {
      state.SkipWithError("the shipped tables did not load cleanly (is res/ built?)");
      return;
    }
    bytes = job->Report().Bytes;
  }
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["longest_main_slice_ms"] = longestSliceMs;
  state.counters["steps_per_load"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TableLoad_Background)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
