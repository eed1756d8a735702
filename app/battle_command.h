#pragma once
// `bunker battle`: a stage played on the test battle bench, its course printed; headless by
// default, or in a window where the player taps the level-up cards and the battle buttons.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

/// Options of the battle sub-command.
struct BattleCommandOptions {
  int stage = 1;                 ///< stage number (1-999) or stage index
  std::uint64_t seed = 1;
  std::string deck = "1,2,3,4,5";
  int speedGrade = 0;            ///< grade of the play speed 1, 1.5, 2 or 3 (1-4; 0: the first speed)
  std::string pick;              ///< card pick: first, random (by the seed) or player; empty: first, in a window player
  long long maxFrames = 2000000; ///< give up after this many frames
  std::string dataDir;           ///< empty: a fresh folder under the temporary folder, removed at the end
  bool verbose = false;
  bool window = false;           ///< play it in a window with the mouse (cards picked by tapping)
  std::string screenshot;        ///< write a PNG of the last frame here
};

/// Adds the sub-command to the app; `options` must outlive parsing.
CLI::App* AddBattleCommand(CLI::App& app, BattleCommandOptions& options);
/// Runs the battle and prints its course; 0 when the battle finished.
int RunBattleCommand(const BattleCommandOptions& options, const std::string& resourceDir);
