#include "core/battle/stage_result.h"

#include "tables/stage_tables.h"
#include "battle/values/battle_info.h"

int64_t DungeonScore(int stageIdx, int lv, const std::array<int, 3>& kills) {
  return static_cast<int64_t>(stageIdx % 100) * 100000 + static_cast<int64_t>(lv) * 500 +
         static_cast<int64_t>(kills[2]) * 50 + static_cast<int64_t>(kills[1]) * 10 + kills[0];
}

bool IsFailGame(const TStageInfoData* stage, bool won, float rate, int round) {
  if (stage == nullptr || won) return false;
  if (stage->Content != EContentType::Stage_Normal && stage->Content != EContentType::Stage_Elite) return false;
  if (stage->StageNo < 5 || stage->StageNo > 100) return false;
  return rate <= 0.0f || round > 8;
}

WebMng::StageEnd MakeStageEnd(const StageMng::StageResult& result, const BattleInfo& info) {
  WebMng::StageEnd end;
  end.content = static_cast<int32_t>(info.Content);
  end.stageIdx = info.StageIdx;
  end.stageKey = info.StageKey;
  end.starCnt = result.StarCnt;
  end.round = result.round;
  end.IsAds = false;
  end.rate = result.rate;
  end.runTime = result.runTime;
  end.rewards = result.rewards;
  for (const auto& [card, times] : info.MissionCheck.SelectCard) end.selectCards.emplace_back(card, times);
  if (!info.Player.empty()) {
    for (int kills : info.Player[0].PlayData.KillCnt) end.killTotal += kills;
  }
  return end;
}
