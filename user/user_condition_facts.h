#pragma once
// The lobby's answers to activation conditions: the player's own level, heroes, clears, skins,
// items and dungeon progress. Battle-only questions (ranks, cards) have no lobby answer.
#include "tables/active_condition.h"
#include "tables/table_enums_content.h"

class UserInfo;

class UserConditionFacts final : public ConditionFacts {
public:
  explicit UserConditionFacts(const UserInfo& user) : m_User(user) {}
  bool InBattle() const override { return false; }
  int UserLV() const override;
  int UnitLV(int unit) const override;
  std::optional<int> ClearStageNo(EContentType content) const override;
  bool HasSkin(int skin) const override;
  int64_t ItemCnt(int item) const override;
  std::optional<std::pair<int, bool>> DungeonProgress() const override;
  int UnitRank(int) const override { return 0; }
  int CardCnt(int) const override { return 0; }

private:
  const UserInfo& m_User;
};
