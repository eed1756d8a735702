#include "user/user_condition_facts.h"

#include "tables/tool_data.h"
#include "user/user_info.h"

int UserConditionFacts::UserLV() const { return m_User.LV; }

int UserConditionFacts::UnitLV(int unit) const {
  // As UserInfo::GetUnitLV (a hero without a record is at its starting level), but asking never
  // creates the record.
  const ToolData* td = m_User.GetToolData();
  const TUnitInfoData* rec = td != nullptr ? td->Get_TUnitInfo(unit) : nullptr;
  if (rec == nullptr || m_User.LV < rec->OpenLV) return 0;
  const auto it = m_User.Units.find(unit);
  return it != m_User.Units.end() ? it->second.LV : UUnit{}.LV;
}

std::optional<int> UserConditionFacts::ClearStageNo(EContentType content) const {
  const auto it = m_User.Stages.find(content);
  if (it == m_User.Stages.end() || it->second == nullptr) return std::nullopt;
  // 0: nothing cleared there yet, or the cleared stage is missing from the stage table.
  const int stageNo = it->second->GetClearStageNo();
  if (stageNo <= 0) return std::nullopt;
  return stageNo;
}

bool UserConditionFacts::HasSkin(int skin) const { return m_User.Skin.count(skin) > 0; }

int64_t UserConditionFacts::ItemCnt(int item) const { return m_User.GetItemCnt(item); }

std::optional<std::pair<int, bool>> UserConditionFacts::DungeonProgress() const {
  const auto it = m_User.Stages.find(EContentType::Stage_Dungeon_Horde);
  const auto* dungeon = it != m_User.Stages.end() ? dynamic_cast<const UStage_Dungeon*>(it->second.get()) : nullptr;
  if (dungeon == nullptr) return std::nullopt;
  return std::make_pair(dungeon->MaxRewardTier, dungeon->IsCommander);
}
