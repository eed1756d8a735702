#pragma once
// What a battle gives the enemies of its map when the battle manager does not: the tables, the
// shared stat managers of the enemy kinds, whether enemies may act, and who hears of a kill. A
// component on the map's object; without it the enemies ask the battle manager and the top
// manager's tables (the game's own path). Bench and scenario set-ups put one on their map.
#include <functional>
#include <map>
#include <memory>

#include "battle/values/stat_mng_enemy.h"
#include "tables/stage_tables.h"
#include "engine/core/component.h"

class OEnemy;
class ToolData;

/// Battle services for the enemies of one map.
class EnemyBattleHooks : public engine::Component {
  BUNKER_COMPONENT(EnemyBattleHooks)
public:
  /// The tables (enemy records, option sets, element chart); must outlive the map.
  const ToolData* Tables = nullptr;
  /// Whether enemies may act this frame (none: always).
  std::function<bool()> IsEnemyPlay;
  /// Told of every kill that counts (after the enemy left the map).
  std::function<void(OEnemy*)> AddExp;
  /// The stage whose enemy list bosses summon from (none: the battle set-up's); must outlive the map.
  const TStageInfoData* Stage = nullptr;

  static void DescribeFields(auto&) {}

  /// The kind's stat manager, made from the tables on first request and kept for the battle;
  /// null without tables.
  const StatMng_Enemy* GetEnemyStat(int idx);

private:
  std::map<int, std::unique_ptr<StatMng_Enemy>> m_Stats;
  int m_LastIdx = 0;                      ///< the kind asked last
  const StatMng_Enemy* m_Last = nullptr;  ///< its manager (none before the first)
};
