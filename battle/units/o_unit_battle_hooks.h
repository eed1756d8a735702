#pragma once
// What a battle gives the heroes of its map when no battle manager runs it (the benches and the
// scenario set-ups): the tables, whether the battle has ended, its running time, the target
// search mode, the stage level and the card pick that supplies active skills. A component on the
// map's object; with a battle manager the heroes ask the manager and the top manager's tables.
#include <functional>

#include "engine/core/component.h"

class ToolData;

/// Battle services for the heroes of one map.
class UnitBattleHooks : public engine::Component {
  BUNKER_COMPONENT(UnitBattleHooks)
public:
  /// The tables (hero kinds, cards, skins); must outlive the map.
  const ToolData* Tables = nullptr;
  /// The battle has ended (none: never).
  std::function<bool()> IsEnd;
  /// The battle's running seconds (none: 0).
  std::function<float()> Runtime;
  /// Searches prefer the highest enemy grade (none: no).
  std::function<bool()> IsGradeSearch;
  /// The stage manager's battle level (none: 0).
  std::function<int()> StageLV;
  /// Applies a card for a player as a normal pick (none: the card is not applied).
  std::function<void(int player, int card)> SelectCard;

  static void DescribeFields(auto&) {}
};
