/*
 * Gathers what the server is told when a battle ends. MakeStageEnd takes the outcome from the
 * result, including an isFailGame worked out beforehand, and the stage's identity, picked cards
 * and kill counts from the battle set-up.
 */
#include "core/battle/stage_result.h"

#include "tables/dungeon_tables.h"
#include "tables/stage_tables.h"
#include "battle/values/battle_info.h"

int64_t DungeonScore(int stageIdx, int lv, const std::array<int, 3>& kills) {
  return DungeonRunScore(stageIdx, lv, kills);
}

bool IsFailGame(const TStageInfoData* stage, bool won, float rate, int round) {
  if (stage == nullptr || won) return false;
  if (stage->Content != EContentType::Stage_Normal && stage->Content != EContentType::Stage_Elite) return false;
  if (stage->StageNo < 5 || stage->StageNo > 100) return false;
  // The round test is strict: a loss at round 8 with rate 0.2 gives false, at round 9 true.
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
  end.isWin = result.isWin;
  end.isFailGame = result.isFailGame;
  end.rate = result.rate;
  end.runTime = result.runTime;
  end.rewards = result.rewards;
  for (const auto& [card, times] : info.MissionCheck.SelectCard) end.selectCards.emplace_back(card, times);
  // Kills and dungeon figures come from the first player alone; with no player they keep the
  // request's defaults, and outside the horde dungeon just the kill total is filled.
  if (!info.Player.empty()) {
    const BattleInfo::BattlePlayData& play = info.Player[0].PlayData;
    for (int kills : play.KillCnt) end.killTotal += kills;
    if (info.Content == EContentType::Stage_Dungeon_Horde) {
      end.dungeonLv = play.LV;
      end.dungeonAllWaves = info.TWaveGroup != nullptr && result.round >= info.TWaveGroup->Max;
      for (std::size_t i = 0; i < end.kills.size(); ++i) end.kills[i] = play.KillCnt[i];
      end.dungeonScore = play.Score;
    }
  }
  return end;
}
