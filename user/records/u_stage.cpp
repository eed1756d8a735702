/*
 * Derives the stage to play, rates, play counts and claimable rewards from the stored progress and
 * the owner's tables. GetPlayStage is the hub: rates, times and the list of played stages measure
 * against it, and the dungeon overrides it with the stage of the selected theme, so the shared
 * methods follow along. It gives null without tables, which is why code holding a play stage calls
 * Tables() unchecked. Without an owner the clock reads 0 and the tables are null.
 */
#include "user/records/u_stage.h"

#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"

namespace {
// The shop entry whose purchases add dungeon plays.
constexpr int kDungeonBuyCntShop = static_cast<int>(EShopIdx::Dungeon_BuyCnt_Cash);
// Reward slot of a dungeon record that the clear opens rather than a level.
constexpr std::size_t kDungeonClearSlot = 9;
}  // namespace

// --- UStage_DungeonRecord --------------------------------------------------------------------------

bool UStage_DungeonRecord::IsCanReward() const {
  for (std::size_t i = 0; i < RewardStates.size(); ++i) {
    if (RewardStates[i]) continue;
    // Slot 0 needs level 2, slot 1 level 4 and slot 8 level 18. At MaxLV 5 with slot 0 claimed,
    // slot 1 still makes this true; with both claimed, slot 2 would need level 6.
    if (i == kDungeonClearSlot ? ClearOpen : MaxLV >= 2 * static_cast<int32_t>(i + 1)) return true;
  }
  return false;
}

// --- UStage ----------------------------------------------------------------------------------------

std::unique_ptr<UStage> UStage::Create(std::optional<EContentType> content) {
  if (content && *content == EContentType::Stage_Dungeon_Horde) return std::make_unique<UStage_Dungeon>();
  // The constructor is protected, so make_unique cannot reach it and the object is made with new
  // here.
  return std::unique_ptr<UStage>(new UStage());
}

std::unique_ptr<UStage> UStage::Clone() const {
  std::unique_ptr<UStage> copy(new UStage(*this));
  // The copy must not keep the original's owner, whose lifetime it does not share. Until Bind is
  // called it has no tables, and its clock stands at 0.
  copy->m_Owner = nullptr;
  return copy;
}

const ToolData* UStage::Tables() const { return m_Owner != nullptr ? m_Owner->GetToolData() : nullptr; }

int64_t UStage::Now() const { return m_Owner != nullptr ? m_Owner->ServerTimeMs() : 0; }

const TStageInfoData* UStage::GetPlayStage() const {
  const ToolData* td = Tables();
  if (td == nullptr) return nullptr;
  if (Clear != 0) {
    if (const TStageInfoData* cleared = td->Get_TStageInfo(Clear)) {
      // The last stage of the chain stays playable once cleared.
      if (cleared->Next == 0) return cleared;
      const TStageInfoData* next = td->Get_TStageInfo(cleared->Next);
      // A successor index without a table row falls back to the cleared stage, so the player keeps
      // something to play.
      return next != nullptr ? next : cleared;
    }
  }
  // Reached with nothing cleared and also when Clear names a stage the tables do not hold.
  return td->Get_TStageInfo(td->FirstStageIdx(Content));
}

float UStage::GetRate(int StageNo) const {
  const TStageInfoData* play = GetPlayStage();
  if (Clear == 0 || play == nullptr || play->StageNo < StageNo) return 0.0f;
  const UStage_ClearReward* record = GetClearReward_StageNo(StageNo);
  if (record == nullptr) {
    // An old clear the server keeps no record of counts as complete up to the cleared stage.
    const TStageInfoData* cleared = Tables()->Get_TStageInfo(Clear);
    return cleared != nullptr && cleared->StageNo >= StageNo ? 1.0f : 0.0f;
  }
  if (record->Star <= 0) return 0.0f;
  // Stars decide before the stored rate: none gives 0 and three give 1 whatever Rate holds, so
  // only one or two stars show the rate itself, such as 0.8.
  if (record->Star >= 3) return 1.0f;
  return record->Rate;
}

int32_t UStage::GetPlayTime(int StageNo) const {
  const TStageInfoData* play = GetPlayStage();
  if (play == nullptr || play->StageNo < StageNo) return -1;
  const UStage_ClearReward* record = GetClearReward_StageNo(StageNo);
  return record != nullptr ? record->Time : -1;
}

void UStage::AddPlayCnt(int32_t add, int64_t now) {
  // Both counts are read through the virtual getters before LTime moves. In the dungeon a count
  // from before the daily reset then reads as 0: with Cnt 3 from yesterday, one play stores 1
  // while the total goes from 40 to 41. Setting LTime first would revive the old 3 and store 4.
  const int32_t cnt = GetPlayCnt();
  const int32_t total = GetTotalPlayCnt();
  Cnt = cnt + add;
  TotalCnt = total + add;
  LTime = now;
}

void UStage::AddPlayCnt(int32_t add) { AddPlayCnt(add, Now()); }

int UStage::GetClearStageNo() const {
  if (Clear == 0) return 0;
  const ToolData* td = Tables();
  const TStageInfoData* cleared = td != nullptr ? td->Get_TStageInfo(Clear) : nullptr;
  return cleared != nullptr ? cleared->StageNo : 0;
}

std::vector<const TStageInfoData*> UStage::GatAllPlayTDatas() const {
  const TStageInfoData* play = GetPlayStage();
  if (play == nullptr) return {};
  return Tables()->Get_TStageInfos(Content, play->StageNo).value_or(std::vector<const TStageInfoData*>{});
}

const UStage_ClearReward* UStage::GetClearReward_StageNo(int StageNo) const {
  const ToolData* td = Tables();
  const TStageInfoData* stage = td != nullptr ? td->Get_TStageInfo(Content, StageNo) : nullptr;
  return stage != nullptr ? GetClearReward_Idx(stage->Idx) : nullptr;
}

UStage_ClearReward* UStage::GetClearReward_Idx(int32_t idx) {
  for (auto& r : ClearRewards)
    if (r.Idx == idx) return &r;
  return nullptr;
}

const UStage_ClearReward* UStage::GetClearReward_Idx(int32_t idx) const {
  for (const auto& r : ClearRewards)
    if (r.Idx == idx) return &r;
  return nullptr;
}

int UStage::GetCanRewardIdx() const {
  for (const auto& r : ClearRewards)
    if (r.HasReward()) return r.Idx;
  return -1;
}

int UStage::GetNoPerfectIdx() const {
  for (const auto& r : ClearRewards)
    if (r.Star < 3) return r.Idx;
  // Reached when no record is below three stars, including when there are no records at all.
  const TStageInfoData* play = GetPlayStage();
  if (play == nullptr) return -1;
  // A finished chain whose last stage was cleared without a record has nothing left to improve.
  if (play->Next == 0 && GetClearReward_Idx(play->Idx) == nullptr && play->Idx == Clear) return -1;
  return play->Idx;
}

// --- UStage_Dungeon --------------------------------------------------------------------------------

std::unique_ptr<UStage> UStage_Dungeon::Clone() const {
  // Copying as the derived type keeps the themes, records and season data, which the base Clone
  // would cut off.
  auto copy = std::make_unique<UStage_Dungeon>(*this);
  copy->m_Owner = nullptr;
  return copy;
}

const TDungeonInfoData* UStage_Dungeon::TData() const {
  const ToolData* td = Tables();
  return td != nullptr ? td->Get_TDungeonInfo(Content) : nullptr;
}

bool UStage_Dungeon::IsOpenDate() const {
  const TDungeonInfoData* data = TData();
  return data != nullptr && Now() >= data->BaseDate;
}

const TStageInfoData* UStage_Dungeon::GetThemeStage(int theme) const {
  const TDungeonInfoData* data = TData();
  // Themes count from 1 and Levels from 0, so theme 2 reads element 1 and needs at least two
  // levels. Testing theme < 1 first keeps a negative number from turning into a huge size in the
  // comparison.
  if (theme < 1 || data == nullptr || Levels.size() < static_cast<std::size_t>(theme)) return nullptr;
  return Tables()->Get_TStageInfo(data->GetStageIdx(theme, Levels[static_cast<std::size_t>(theme - 1)]));
}

const TStageInfoData* UStage_Dungeon::GetPlayStage() const {
  const TStageInfoData* stage = GetThemeStage(Theme);
  return stage != nullptr ? stage : UStage::GetPlayStage();
}

const UStage_DungeonRecord* UStage_Dungeon::GetRecord(int32_t idx) const {
  for (const auto& r : Records)
    if (r.Idx == idx) return &r;
  return nullptr;
}

bool UStage_Dungeon::IsCanReward() const {
  for (const auto& r : Records)
    if (r.IsCanReward()) return true;
  return false;
}

int32_t UStage_Dungeon::GetPlayCnt() const {
  const int64_t reset = m_Owner != nullptr ? m_Owner->ServerResetTimeMs() : 0;
  // Cnt itself is left as stored; the daily reset shows only in this reading. A play at the very
  // moment of the reset belongs to the new day, since only a later reset clears it.
  return reset > LTime ? 0 : Cnt;
}

int32_t UStage_Dungeon::GetMaxCnt() const {
  const TDungeonInfoData* data = TData();
  if (data == nullptr) return 0;
  const int64_t bought = m_Owner != nullptr ? m_Owner->GetShopBuyCnt(kDungeonBuyCntShop) : 0;
  // A daily count of 3 with 2 bought plays allows 5.
  return data->DailyCnt + static_cast<int32_t>(bought);
}

int32_t UStage_Dungeon::GetRemainCnt() const {
  const int32_t left = GetMaxCnt() - GetPlayCnt();
  // The count can exceed the maximum, and 6 plays out of 5 then leave 0 rather than -1.
  return left > 0 ? left : 0;
}
