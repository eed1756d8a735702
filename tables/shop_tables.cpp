/*
 * Builds the in-memory tables of shop offers, offer conditions, packages and draw prizes. The
 * record constructors read cells in sequence, so their statement order is the column order. For
 * offers, conditions and draws, ParsLine hands the record to m_Store, which owns it, and files
 * plain pointers in the lookups; packages keep copies of their lines inside each group. Packages
 * also need CheckData after the last line, because their reward lists are built there.
 */
#include "tables/shop_tables.h"

#include <algorithm>

#include "tables/cell_readers.h"
#include "tables/table_store.h"
#include "tables/tool_data.h"

TShopInfoData::TShopInfoData(CSV_Result& csv, EMarketType market) {
  m_Idx = csv.Get_Int32();
  m_NextIdx = csv.Get_Int32();
  m_Name = csv.Get_Int32();
  m_Desc = csv.Get_Int32();
  m_LoadInfo = csv.Get_String();
  m_Icon = csv.Get_String();
  m_Market = csv.Get_Enum<EMarketType>();
  m_Group = csv.Get_Enum<EShopGroupType>();
  m_GroupValue = csv.Get_Int32();
  m_SortingOrder = csv.Get_Int32();
  m_Price.Type = csv.Get_Enum<EPriceType>();
  m_Price.Value = csv.Get_Int32();
  m_Price.Cnt = csv.Get_Int32();
  m_Price.UP = csv.Get_Int32();
  m_Price.MAX = csv.Get_Int32();
  m_Price.Sale = csv.Get_Int32();
  ReBuyInitInfo.Type = csv.Get_Enum<ETimeInitType>();
  ReBuyInitInfo.Value = csv.Get_Int32();
  LimitInitInfo.Type = csv.Get_Enum<ETimeInitType>();
  LimitInitInfo.Value = csv.Get_Int32();
  Limit = csv.Get_Int32();
  std::string reward = csv.Get_String();
  if (!reward.empty()) {
    // The parts are views into reward, so that string must stay alive and unchanged until the
    // three fields are read.
    std::vector<std::string_view> parts = detail::SplitBar(reward);
    // A short text such as "Item|5" yields an empty view for the count instead of a read past the
    // end.
    auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
    Reward.Type = EnumParse<ERewardType>(part(0));
    Reward.Idx = detail::ParseInt32(part(1));
    Reward.Cnt = detail::ParseInt32(part(2));
  }
  m_EventKey = PickMarketEntry(csv.Get_String(), market);
  m_Values[0] = csv.Get_Int32();
  m_Values[1] = csv.Get_Int32();
}

std::string TShopInfoData::GetName(const ToolData& td) const { return td.GetString(m_Name); }
std::string TShopInfoData::GetDesc(const ToolData& td) const { return td.GetString(m_Desc); }

// The lookups point into m_Store, so they are emptied together with it; pointers kept from before
// a reload must not be used afterwards.
void TShopInfoDataTable::DataInit() { ClearAll(DIC_Idx, DIC_Group, AllList, m_Store); }

void TShopInfoDataTable::ParsLine(CSV_Result& csv, int) {
  auto rec = std::make_unique<TShopInfoData>(csv, m_Context.Market);
  // The market is itself a cell, so the record has to be built before it can be turned away.
  if (rec->m_Market != EMarketType::All && rec->m_Market != m_Context.Market) return;
  const TShopInfoData* r = KeepRecord(m_Store, std::move(rec));
  // emplace keeps the first record of a repeated index, while the group and AllList receive the
  // later ones too.
  DIC_Idx.emplace(r->m_Idx, r);
  DIC_Group[r->m_Group].push_back(r);
  AllList.push_back(r);
}

TShopConditionData::TShopConditionData(CSV_Result& csv) {
  m_ShopIdx = csv.Get_Int32();
  m_Group = csv.Get_Enum<EShopCondGroup>();
  m_Track = csv.Get_Enum<EShopCondTrack>();
  m_StageClear = csv.Get_Int32();
  m_Cond1Type = csv.Get_Enum<EShopCondType>();
  m_Cond1Value = csv.Get_Int32();
  m_Cond2Type = csv.Get_Enum<EShopCondType>();
  m_Cond2Value = csv.Get_Int32();
  // The pointers stand in column order; moving one would put values into the wrong fields without
  // any error.
  for (int* f : {&m_EquipGradeMin, &m_EquipTierMin, &m_LvMin, &m_LvMax, &m_LvIgnoreIdx, &m_ResetIdx, &m_BlockGrade,
                 &m_BlockTier, &m_BlockCount, &m_SellMin, &m_UnseenMaxMin, &m_FromSeen})
    *f = csv.Get_Int32();
}

const TShopInfoData* TShopConditionData::GetShopInfo(const ToolData& td) const { return td.GetShopInfo(m_ShopIdx); }

int TShopConditionData::GetTrackOrder(const ToolData& td) const {
  const TShopInfoData* info = GetShopInfo(td);
  return info ? info->m_SortingOrder : 0;
}

bool TShopConditionData::IsHigherThan(const ToolData& td, const TShopConditionData* other) const {
  if (!other) return true;
  // Offers with equal order are not higher than each other, and a missing offer competes with 0.
  return GetTrackOrder(td) > other->GetTrackOrder(td);
}

// Tests the stage, the level window and then the deck; a figure of 0 or less switches its own test
// off. Both level bounds are inclusive: with m_LvMin 10 and m_LvMax 20, level 20 passes and 21
// fails. The Cond1 and Cond2 pairs are not looked at here.
bool TShopConditionData::IsCommonCondition(const ShopConditionFacts& facts) const {
  if (m_StageClear > 0 && facts.ClearStageNo_Normal() < m_StageClear) return false;
  // One counted purchase of offer m_LvIgnoreIdx lifts the level window, but the deck test still
  // applies.
  bool windowApplies = !(m_LvIgnoreIdx > 0 && facts.BuyCnt(m_LvIgnoreIdx) >= 1);
  if (windowApplies) {
    int lv = facts.UserLV();
    if (m_LvMin > 0 && lv < m_LvMin) return false;
    if (m_LvMax > 0 && lv > m_LvMax) return false;
  }
  if (m_BlockCount <= 0) return true;
  // With m_BlockCount 3, two matching deck items pass and a third blocks the offer.
  return GetBlockEquipCount(facts) < m_BlockCount;
}

int TShopConditionData::GetBlockEquipCount(const ShopConditionFacts& facts) const {
  int count = 0;
  for (const TItemInfoData* item : facts.DeckEquips())
    if (item && static_cast<int>(item->Grade) >= m_BlockGrade && item->Value[2] >= m_BlockTier) ++count;
  return count;
}

void TShopConditionTable::DataInit() { ClearAll(DIC_Idx, DIC_Group, AllList, DIC_CondType, m_Store); }

void TShopConditionTable::AddCondType(EShopCondType type, const TShopConditionData* data) {
  if (type == EShopCondType::None) return;
  auto& list = DIC_CondType[type];
  // A line whose two conditions share a type arrives twice with the same pointer; the search keeps
  // it listed once.
  if (std::find(list.begin(), list.end(), data) == list.end()) list.push_back(data);
}

void TShopConditionTable::ParsLine(CSV_Result& csv, int) {
  const TShopConditionData* r = KeepRecord(m_Store, std::make_unique<TShopConditionData>(csv));
  DIC_Idx.emplace(r->m_ShopIdx, r);
  DIC_Group[r->m_Group].push_back(r);
  AllList.push_back(r);
  AddCondType(r->m_Cond1Type, r);
  AddCondType(r->m_Cond2Type, r);
}

TPackageInfoData::TPackageInfoData(CSV_Result& csv) {
  m_Idx = csv.Get_Int32();
  m_SortingOrder = csv.Get_Int32();
  Reward.Type = csv.Get_Enum<ERewardType>();
  Reward.Idx = csv.Get_Int32();
  Reward.Cnt = csv.Get_Int32();
}

void TPackageGroupData::Add(const TPackageInfoData& data) {
  if (data.Reward.Type == ERewardType::None) return;
  Datas.push_back(data);
}

// The result points into Datas, so a later Add or Check can invalidate it or leave it on another
// line. Before Check, equal orders are met in file order.
const RewardInfo* TPackageGroupData::GetReward(int order) const {
  for (const TPackageInfoData& d : Datas)
    if (d.m_SortingOrder == order) return &d.Reward;
  return nullptr;
}

// Lines with (order, reward index) of (2, 5), (1, 9) and (1, 4) come out as indexes 4, 9, 5; full
// ties keep file order. Reward is emptied first, so a repeated call does not double it.
void TPackageGroupData::Check() {
  std::stable_sort(Datas.begin(), Datas.end(), [](const TPackageInfoData& a, const TPackageInfoData& b) {
    if (a.m_SortingOrder != b.m_SortingOrder) return a.m_SortingOrder < b.m_SortingOrder;
    return a.Reward.Idx < b.Reward.Idx;
  });
  Reward.clear();
  for (const TPackageInfoData& d : Datas) Reward.push_back(d.Reward);
}

void TPackageInfoDataTable::DataInit() { DIC_Idx.clear(); }

void TPackageInfoDataTable::ParsLine(CSV_Result& csv, int) {
  TPackageInfoData line(csv);
  // A new index gets a null entry here, filled at once. The group stays even when Add drops the
  // line, so a package can be empty.
  auto& group = DIC_Idx[line.m_Idx];
  if (!group) {
    group = std::make_unique<TPackageGroupData>();
    group->m_Idx = line.m_Idx;
  }
  group->Add(line);
}

void TPackageInfoDataTable::CheckData() {
  for (auto& [idx, group] : DIC_Idx) group->Check();
}

TGachaData::TGachaData(CSV_Result& csv) {
  m_Idx = csv.Get_Int32();
  m_Info.Type = csv.Get_Enum<ERewardType>();
  m_Info.Idx = csv.Get_Int32();
  m_Info.Cnt = csv.Get_Int32();
  m_Prob = csv.Get_Int32();
  m_LV = csv.Get_Int32();
  m_Name = csv.Get_Int32();
  Color c = csv.Get_Color();
  m_Col_r = c.r;
  m_Col_g = c.g;
  m_Col_b = c.b;
  m_Col_a = c.a;
}

std::string TGachaData::GetName(const ToolData& td) const { return td.GetString(m_Name); }

void TGachaGroupData::Add(const TGachaData* data) {
  // A prize of weight 0 stays in the table's AllList but cannot be listed or found through its
  // group.
  if (data->m_Prob == 0) return;
  m_Datas.push_back(data);
}

// A prize is available from its own m_LV upwards: with m_LV values 0, 5 and 10, level 5 gets the
// first two.
std::vector<const TGachaData*> TGachaGroupData::Get_GachaDataList(int LV) const {
  std::vector<const TGachaData*> out;
  for (const TGachaData* d : m_Datas)
    if (d->m_LV == 0 || d->m_LV <= LV) out.push_back(d);
  return out;
}

// Looks for the same index and count first, and only then for a Random item of the same count,
// which covers a reward that is not listed under its own index. The position counts in m_Datas,
// not in the possibly shorter list from Get_GachaDataList.
int TGachaGroupData::GetPos(const ToolData& td, const RewardInfo& rew) const {
  for (size_t i = 0; i < m_Datas.size(); ++i)
    if (m_Datas[i]->m_Info.Idx == rew.Idx && m_Datas[i]->m_Info.Cnt == rew.Cnt) return static_cast<int>(i);
  for (size_t i = 0; i < m_Datas.size(); ++i) {
    const RewardInfo& info = m_Datas[i]->m_Info;
    if (info.Type != ERewardType::Item || info.Cnt != rew.Cnt) continue;
    const TItemInfoData* item = td.Get_TItemInfo(info.Idx);
    if (item && item->Type == EItemType::Random) return static_cast<int>(i);
  }
  return -1;
}

void TGachaTable::DataInit() { ClearAll(DIC_Idx, AllList, m_Store); }

void TGachaTable::ParsLine(CSV_Result& csv, int) {
  const TGachaData* r = KeepRecord(m_Store, std::make_unique<TGachaData>(csv));
  AllList.push_back(r);
  auto& group = DIC_Idx[r->m_Idx];
  if (!group) {
    group = std::make_unique<TGachaGroupData>();
    group->m_Idx = r->m_Idx;
  }
  group->Add(r);
}
