#pragma once
// `bunker battle`: a stage played headless on the test battle bench, its course printed.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>

/// Options of the battle sub-command.
struct BattleCommandOptions {
  int stage = 1;                 ///< stage number (1-999) or stage index
  std::uint64_t seed = 1;
  std::string deck = "1,2,3,4,5";
  float speed = 0.0f;            ///< play speed 1, 1.5, 2 or 3 (0: the stored one)
  std::string pick = "first";    ///< card-pick policy: first or random (by the seed)
  long long maxFrames = 2000000; ///< give up after this many frames
  std::string dataDir = "data/battle";
  bool verbose = false;
};

/// Adds the sub-command to the app; `options` must outlive parsing.
CLI::App* AddBattleCommand(CLI::App& app, BattleCommandOptions& options);
/// Runs the battle and prints its course; 0 when the battle finished.
int RunBattleCommand(const BattleCommandOptions& options, const std::string& resourceDir);
