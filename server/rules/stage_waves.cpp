/*
 * Walks each stage's first wave pattern once to work out the wave count and last wave start that
 * StageEnd checks results against.
 */
#include "server/rules/stage_waves.h"

#include <algorithm>

#include "tables/tool_data.h"

namespace bunker_server {

StageWaveTable ReadStageWaves(ToolData* tables) {
  StageWaveTable out;
  if (tables == nullptr) return out;
  for (const auto& [idx, stage] : tables->StageInfo.DIC_Idx) {
    if (stage == nullptr) continue;
    const std::shared_ptr<const TWavePattenGroup> group = tables->Get_TWavePatten(stage->Pattens[0]);
    if (!group || group->Get_MaxWave() <= 0) continue;
    StageWaves waves;
    double at = 0;
    for (int wave = 1; wave <= group->Get_MaxWave(); ++wave) {
      const TStage_Wave_PattenData* data = group->Get_StageOrder(wave);
      if (data == nullptr) break;  // the battle stops at the first wave missing
      waves.count = wave;
      // With idle 2 and longest group 10, then idle 3, wave 2 starts at 12 + 3 = 15.
      waves.last_start_seconds = at + data->IdleTime;
      float longest = 0;
      for (const TStage_Wave_PattenData::CreatInfo& entry : data->Create) longest = std::max(longest, entry.GetTotalTIme());
      at += data->IdleTime + longest;
    }
    // A stage without a first wave gets no entry, so StageEnd applies neither wave limit to it.
    if (waves.count > 0) out[idx] = waves;
  }
  return out;
}

}  // namespace bunker_server
