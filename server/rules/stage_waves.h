#pragma once
// What the server knows of each stage's waves from its own wave table, read once at start: how
// many waves a stage has, and how many game seconds into a battle its last wave begins (the
// battle runs its waves one after another, each its idle time and then its longest spawn group).
// A stage end that claims more rounds, or a clear sooner than the last wave could begin, is no
// battle the stage can give.
#include <map>

class ToolData;

namespace bunker_server {

/// One stage's waves.
struct StageWaves {
  int count = 0;                    ///< waves of the stage's pattern
  double last_start_seconds = 0;   ///< game seconds from the battle's start to its last wave's first spawn
};

/// Stages by table index.
using StageWaveTable = std::map<int, StageWaves>;

/// Every stage's waves from the tables (loading each wave pattern in turn); empty without tables.
StageWaveTable ReadStageWaves(ToolData* tables);

}  // namespace bunker_server
