#pragma once
// The stage result's own rules: the horde dungeon's score, whether a loss counts as a failed
// game for the clear guide, and the battle-end request built from a result.
#include <array>
#include <cstdint>

#include "core/battle/stage_mng.h"
#include "core/net/web_mng.h"

class TStageInfoData;
class BattleInfo;

/// (stage index mod 100) x 100000 + level x 500 + boss kills x 50 + elite kills x 10 + normal kills.
int64_t DungeonScore(int stageIdx, int lv, const std::array<int, 3>& kills);
/// A loss in a normal or elite stage numbered 5 to 100 whose bunker fell or that reached past
/// wave 8.
bool IsFailGame(const TStageInfoData* stage, bool won, float rate, int round);
/// The battle-end request of a result: the set-up's stage, key, picked cards and kills.
WebMng::StageEnd MakeStageEnd(const StageMng::StageResult& result, const BattleInfo& info);
