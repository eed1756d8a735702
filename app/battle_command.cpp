#include "app/battle_command.h"

#include <fmt/format.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <sstream>
#include <thread>

#include "app/data_folder.h"
#include "app/number_option.h"
#include "core/battle/battle_bench.h"
#include "core/managers/main_mng.h"
#include "engine/core/log.h"
#include "tables/tool_data.h"
#if BUNKER_HAS_WINDOW
#include "engine/window/front_end.h"
#endif

namespace {

// "1,2,3" -> {1, 2, 3}; "" on success, else the sentence that refuses the text.
std::string ParseDeck(const std::string& text, std::vector<int>& out) {
  out.clear();
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item.empty()) continue;
    long long hero = 0;
    const std::string error = ParseWholeNumber("a hero number in --deck", item, 1, INT_MAX, &hero);
    if (!error.empty()) return error;
    out.push_back(static_cast<int>(hero));
  }
  if (out.empty()) return fmt::format("--deck names no hero: give hero numbers separated by commas, not '{}'", text);
  return {};
}

// The play speeds a player can choose, and their grades.
struct SpeedChoice {
  const char* text;
  int grade;
};
constexpr SpeedChoice kSpeeds[] = {{"1", 1}, {"1.5", 2}, {"2", 3}, {"3", 4}};

// The heroes and the stage named on the command line, against the loaded tables; "" when they
// are all there, else the sentence naming what is missing as it was given.
std::string CheckAgainstTables(const ToolData& td, const BattleCommandOptions& options, const std::vector<int>& deck) {
  for (int hero : deck) {
    const TUnitInfoData* unit = td.Get_TUnitInfo(hero);
    if (unit == nullptr || unit->Type != ESkinType::Unit)
      return fmt::format("--deck names hero {}, which is not in the hero table", hero);
  }
  const bool known = options.stage < 1000 ? td.Get_TStageInfo(EContentType::Stage_Normal, options.stage) != nullptr
                                          : td.Get_TStageInfo(options.stage) != nullptr;
  if (!known) return fmt::format("--stage {} is not in the stage table (neither a stage number nor a stage index)", options.stage);
  return {};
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
  AddWholeNumber(*cmd, "--stage", &options.stage, 1, INT_MAX, "Stage number (1-999) or stage index (default 1)");
  AddWholeNumber(*cmd, "--seed", &options.seed, 0, UINT64_MAX, "Seed of the battle (default 1)");
  cmd->add_option("--deck", options.deck, "Heroes the player brings, by number (e.g. 1,2,5)");
  cmd->add_option_function<std::string>(
         "--speed",
         [&options](const std::string& text) {
           for (const SpeedChoice& choice : kSpeeds)
             if (text == choice.text) {
               options.speedGrade = choice.grade;
               return;
             }
           throw CLI::ValidationError(fmt::format("--speed must be 1, 1.5, 2 or 3, not '{}'", text));
         },
         "Play speed: 1, 1.5, 2 or 3 (default: the game's first speed)")
      ->type_name("SPEED");
  cmd->add_option("--pick", options.pick, "Card pick: first, random or player (the level-up screen waits for a tap)")
      ->check(CLI::IsMember({"first", "random", "player"}));
  AddWholeNumber(*cmd, "--max-frames", &options.maxFrames, 1, LLONG_MAX, "Give up after this many frames");
  cmd->add_option("--data", options.dataDir,
                  "Data folder of the run: made when missing, refused when it holds anything, kept afterwards "
                  "(default: a fresh folder under the temporary folder, removed at the end)");
  cmd->add_flag("--verbose", options.verbose, "Log the game's own lines too");
  cmd->add_flag("--window", options.window,
                "Play in a window with the mouse: tap the level-up cards (the pick defaults to the player's)");
  cmd->add_option("--screenshot", options.screenshot, "Write a PNG of the last frame to this file");
  return cmd;
}

int RunBattleCommand(const BattleCommandOptions& options, const std::string& resourceDir) {
  // The course goes to stdout alone; the game's log lines go to the error stream.
  BattleBenchOptions bench;
  bench.resourceDir = resourceDir;
  bench.stage = options.stage;
  bench.seed = options.seed;
  bench.speedGrade = options.speedGrade;
  const std::string pick = !options.pick.empty() ? options.pick : options.window ? "player" : "first";
  bench.pick = pick == "random" ? EBenchPick::Random : pick == "player" ? EBenchPick::Player : EBenchPick::First;
  bench.quiet = !options.verbose;
  if (const std::string error = ParseDeck(options.deck, bench.deck); !error.empty()) {
    std::fprintf(stderr, "battle: %s\n", error.c_str());
    return 2;
  }
  // Nothing stored by an earlier run may change the course, and nothing the run did not make is
  // removed: a folder of its own by default (removed at the end), or a given one that is new or
  // empty (kept).
  ScratchFolder scratch;
  if (options.dataDir.empty()) {
    if (const std::string error = scratch.Make("bunker-battle-"); !error.empty()) {
      std::fprintf(stderr, "battle: %s\n", error.c_str());
      return 1;
    }
    bench.dataDir = scratch.Path();
  } else {
    if (const std::string error = PrepareDataFolder(options.dataDir, true); !error.empty()) {
      std::fprintf(stderr, "battle: %s\n", error.c_str());
      return 2;
    }
    bench.dataDir = options.dataDir;
  }

  BattleBench run(bench);
  const auto started = std::chrono::steady_clock::now();
  if (!run.Init()) {
    std::fprintf(stderr, "battle: %s\n", run.Error().c_str());
    return 1;
  }
  if (const std::string error = CheckAgainstTables(*run.Main()->GetToolData(), options, bench.deck); !error.empty()) {
    std::fprintf(stderr, "battle: %s\n", error.c_str());
    return 2;
  }
  if (!run.SetUp() || !run.Enter()) {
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
