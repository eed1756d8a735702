#include "app/battle_command.h"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <thread>

#include "core/battle/battle_bench.h"
#include "engine/core/log.h"
#if BUNKER_HAS_WINDOW
#include "engine/window/front_end.h"
#endif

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

constexpr int kWindowWidth = 540;  // the portrait design screen at half size
constexpr int kWindowHeight = 960;

// A PNG of the bench's scene as the window front end paints it (no display needed).
bool WriteScreenshot(BattleBench& run, const std::string& path) {
#if BUNKER_HAS_WINDOW
  if (!engine::window::RenderToPng(run.Engine(), kWindowWidth, kWindowHeight, path)) return false;
  std::fprintf(stderr, "battle: wrote %s\n", path.c_str());
  return true;
#else
  (void)run;
  std::fprintf(stderr, "battle: --screenshot needs the window front end, which this build leaves out (%s)\n", path.c_str());
  return false;
#endif
}

// Plays in a window at 60 frames a second: the mouse taps the battle's screens. The window stays
// open after the result, so the player reads it, until it is closed or `maxFrames` ran.
bool RunInWindow(BattleBench& run, const BattleCommandOptions& options, bool& finished) {
#if BUNKER_HAS_WINDOW
  if (!engine::window::HasDisplay()) {
    std::fprintf(stderr, "battle: --window needs a display\n");
    return false;
  }
  engine::window::FrontEnd window;
  window.AttachUi(&run.Ui());
  if (!window.Open("Bunker battle", kWindowWidth, kWindowHeight)) {
    std::fprintf(stderr, "battle: the window did not open\n");
    return false;
  }
  auto next = std::chrono::steady_clock::now();
  for (long long frame = 0; frame < options.maxFrames; ++frame) {
    if (!window.PumpEvents(run.Engine())) break;
    run.Step();
    window.Draw(run.Engine());
    next += std::chrono::microseconds(1000000 / 60);
    std::this_thread::sleep_until(next);
  }
  finished = run.IsDone();
  if (!options.screenshot.empty()) {
    if (!window.SaveScreenshot(run.Engine(), options.screenshot)) return false;
    std::fprintf(stderr, "battle: wrote %s\n", options.screenshot.c_str());
  }
  return true;
#else
  (void)run;
  (void)options;
  (void)finished;
  std::fprintf(stderr, "battle: --window needs the window front end, which this build leaves out\n");
  return false;
#endif
}

}  // namespace

CLI::App* AddBattleCommand(CLI::App& app, BattleCommandOptions& options) {
  CLI::App* cmd = app.add_subcommand("battle", "Play a stage headless on the test battle bench and print its course");
  cmd->add_option("--stage", options.stage, "Stage number (1-999) or stage index")->check(CLI::PositiveNumber);
  cmd->add_option("--seed", options.seed, "Seed of the battle");
  cmd->add_option("--deck", options.deck, "Heroes the player brings, by number (e.g. 1,2,5)");
  cmd->add_option("--speed", options.speed, "Play speed: 1, 1.5, 2 or 3")->check(CLI::Range(0.0f, 3.0f));
  cmd->add_option("--pick", options.pick, "Card pick: first, random or player (the level-up screen waits for a tap)")
      ->check(CLI::IsMember({"first", "random", "player"}));
  cmd->add_option("--max-frames", options.maxFrames, "Give up after this many frames")->check(CLI::PositiveNumber);
  cmd->add_option("--data", options.dataDir, "Data folder of the run");
  cmd->add_flag("--verbose", options.verbose, "Log the game's own lines too");
  cmd->add_flag("--window", options.window,
                "Play in a window with the mouse: tap the level-up cards (the pick defaults to the player's)");
  cmd->add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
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
  const std::string pick = !options.pick.empty() ? options.pick : options.window ? "player" : "first";
  bench.pick = pick == "random" ? EBenchPick::Random : pick == "player" ? EBenchPick::Player : EBenchPick::First;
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
  bool finished = false;
  if (options.window) {
    if (!RunInWindow(run, options, finished)) return 1;
  } else {
    finished = run.RunToEnd(options.maxFrames);
    if (!options.screenshot.empty() && !WriteScreenshot(run, options.screenshot)) return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("stage %d seed %llu deck %s pick %s\n", options.stage, static_cast<unsigned long long>(options.seed),
              options.deck.c_str(), pick.c_str());
  std::fputs(run.CourseText().c_str(), stdout);
  // Wall time goes to the error stream: the course on stdout stays the same for a seed.
  std::fprintf(stderr, "battle: %lld frames in %.3f s\n", run.Frames(), wall);
  if (!finished) {
    std::fprintf(stderr, "battle: not finished after %lld frames\n", options.maxFrames);
    return 1;
  }
  return 0;
}
