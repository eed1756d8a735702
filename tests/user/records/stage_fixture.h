#pragma once
// Stage, dungeon and power table rows for the stage-progress tests, added to an in-memory table set.
#include <memory>
#include <string>
#include <vector>

#include "tables/table_enums_content.h"
#include "tables/tool_data.h"

namespace user_test {

/// A stage of a chain; `next` 0 ends the chain.
inline void AddStage(ToolData& td, int idx, EContentType content, int stageNo, int next, std::string afEvent = {}) {
  auto rec = std::make_unique<TStageInfoData>();
  rec->Idx = idx;
  rec->Content = content;
  rec->StageNo = stageNo;
  rec->Next = next;
  rec->AF_Event = std::move(afEvent);
  TStageInfoTable& t = td.StageInfo;
  TStageInfoData* r = rec.get();
  t.m_Store.push_back(std::move(rec));
  t.DIC_Idx[idx] = r;
  t.AllList.push_back(r);
  t.DIC_Content[content].push_back(r);
  t.DIC_StageNo[content].emplace(stageNo, r);
  if (!t.DIC_FirstIdx.count(content) && stageNo == 1) t.DIC_FirstIdx[content] = idx;
  if (next == 0) t.DIC_LastIdx[content] = idx;
}

/// A normal chain 1001 -> 1002 -> 1003 (the last), and an elite stage 2001.
inline void AddStageChain(ToolData& td) {
  AddStage(td, 1001, EContentType::Stage_Normal, 1, 1002, "first_clear");
  AddStage(td, 1002, EContentType::Stage_Normal, 2, 1003);
  AddStage(td, 1003, EContentType::Stage_Normal, 3, 0);
  AddStage(td, 2001, EContentType::Stage_Elite, 1, 0);
}

/// The horde dungeon's row.
inline void AddDungeon(ToolData& td, int stageBase, int dailyCnt, int64_t baseDate) {
  auto rec = std::make_unique<TDungeonInfoData>();
  rec->Content = EContentType::Stage_Dungeon_Horde;
  rec->StageBase = stageBase;
  rec->DailyCnt = dailyCnt;
  rec->BaseDate = baseDate;
  td.DungeonInfo.DIC_Content[rec->Content] = rec.get();
  td.DungeonInfo.m_Store.push_back(std::move(rec));
}

/// An option set of lines (unit -1, attack -1 unless given).
inline void AddOptionSet(ToolData& td, int idx, std::vector<OptionInfo> lines) {
  auto rec = std::make_unique<TItemOptionInfoData>();
  rec->Idx = idx;
  rec->Options = std::move(lines);
  td.ItemOption.DIC_Idx[idx] = rec.get();
  td.ItemOption.AllList.push_back(rec.get());
  td.ItemOption.m_Store.push_back(std::move(rec));
}

/// An item row with its four values.
inline void AddItem(ToolData& td, int idx, EItemType type, std::array<int, 4> value) {
  auto rec = std::make_unique<TItemInfoData>();
  rec->Idx = idx;
  rec->Type = type;
  rec->Value = value;
  td.ItemInfo.DIC_Idx[idx] = rec.get();
  td.ItemInfo.AllList.push_back(rec.get());
  td.ItemInfo.m_Store.push_back(std::move(rec));
}

/// The power a position's level adds.
inline void AddEquipLevelPower(ToolData& td, EEquipType pos, int lv, int power) {
  auto rec = std::make_unique<TUpgrade_EquipData>();
  rec->Equip = pos;
  rec->LV = lv;
  rec->Power = power;
  td.EquipUP.DIC_Type_LV[pos][lv] = rec.get();
  td.EquipUP.m_Store.push_back(std::move(rec));
}

}  // namespace user_test
