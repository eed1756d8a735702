#include "app/battle_command.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <sstream>

#include "core/battle/battle_bench.h"
#include "engine/core/log.h"

namespace {

// "1,2,3" -> {1, 2, 3}; false on anything that is not a hero number.
bool ParseDeck(const std::string& text, std::vector<int>& out) {
  out.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item.empty()) continue;
    int hero = 0;
    for (char c : item) {
      if (c < '0' || c > '9') return false;
      hero = hero * 10 + (c - '0');
      if (hero > 1000) return false;
    }
    if (hero <= 0) return false;
    out.push_back(hero);
  }
  return true;
}

int SpeedGrade(float speed) {
  if (speed <= 0.0f) return 0;
  if (speed < 1.25f) return 1;
  if (speed < 1.75f) return 2;
  if (speed < 2.5f) return 3;
  return 4;
}

}  // namespace

CLI::App* AddBattleCommand(CLI::App& app, BattleCommandOptions& options) {
  CLI::App* cmd = app.add_subcommand("battle", "Play a stage headless on the test battle bench and print its course");
  cmd->add_option("--stage", options.stage, "Stage number (1-999) or stage index")->check(CLI::PositiveNumber);
  cmd->add_option("--seed", options.seed, "Seed of the battle");
  cmd->add_option("--deck", options.deck, "Heroes the player brings, by number (e.g. 1,2,5)");
  cmd->add_option("--speed", options.speed, "Play speed: 1, 1.5, 2 or 3")->check(CLI::Range(0.0f, 3.0f));
  cmd->add_option("--pick", options.pick, "Card pick: first or random")->check(CLI::IsMember({"first", "random"}));
  cmd->add_option("--max-frames", options.maxFrames, "Give up after this many frames")->check(CLI::PositiveNumber);
  cmd->add_option("--data", options.dataDir, "Data folder of the run");
  cmd->add_flag("--verbose", options.verbose, "Log the game's own lines too");
  return cmd;
}

int RunBattleCommand(const BattleCommandOptions& options, const std::string& resourceDir) {
  // The course goes to stdout alone; the game's log lines go to the error stream.
  spdlog::set_default_logger(spdlog::stderr_color_mt("battle"));
  BattleBenchOptions bench;
  bench.resourceDir = resourceDir;
  bench.dataDir = options.dataDir;
  bench.stage = options.stage;
  bench.seed = options.seed;
  bench.speedGrade = SpeedGrade(options.speed);
  bench.pick = options.pick == "random" ? EBenchPick::Random : EBenchPick::First;
  bench.quiet = !options.verbose;
  if (!ParseDeck(options.deck, bench.deck)) {
    std::fprintf(stderr, "battle: --deck wants hero numbers separated by commas, not '%s'\n", options.deck.c_str());
    return 2;
  }
  // A fresh data folder each run: a stored speed of an earlier run must not change the course.
  std::error_code ec;
  std::filesystem::remove_all(options.dataDir, ec);

  BattleBench run(bench);
  const auto started = std::chrono::steady_clock::now();
  if (!run.Init() || !run.SetUp() || !run.Enter()) {
    std::fprintf(stderr, "battle: %s\n", run.Error().c_str());
    return 1;
  }
  const bool finished = run.RunToEnd(options.maxFrames);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("stage %d seed %llu deck %s pick %s\n", options.stage, static_cast<unsigned long long>(options.seed),
              options.deck.c_str(), options.pick.c_str());
  std::fputs(run.CourseText().c_str(), stdout);
  // Wall time goes to the error stream: the course on stdout stays the same for a seed.
  std::fprintf(stderr, "battle: %lld frames in %.3f s\n", run.Frames(), wall);
  if (!finished) {
    std::fprintf(stderr, "battle: not finished after %lld frames\n", options.maxFrames);
    return 1;
  }
  return 0;
}
