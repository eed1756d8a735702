/*
 * Interprets a time deal's value list through its condition row, derives the deal's state from
 * window, values and clock, and keeps the player's records findable by shop row and by group. No
 * state is stored as such: the tests combine the rest flag, the window's length and the server
 * time. The collection owns its records on the heap and lists them by group through plain
 * pointers, which stay good while other records are added.
 */
#include "user/records/u_time_deal_info.h"

#include <algorithm>

#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"

const TShopConditionData* UTimeDealInfo::ConditionData(const ToolData* td) const {
  return td != nullptr ? td->GetShopCondition(ShopIdx) : nullptr;
}

bool UTimeDealInfo::HasValue(const TShopConditionData* row, EValueKind kind) {
  if (row == nullptr) return false;
  const auto either = [row](EShopCondType type) { return row->m_Cond1Type == type || row->m_Cond2Type == type; };
  switch (kind) {
    case EValueKind::StageFail: return either(EShopCondType::StageFailCount);
    case EValueKind::Refine: return either(EShopCondType::RefineCount);
    case EValueKind::Rest: {
      // Goes by the numeric order of EShopCondGroup: the groups from Refine to Break have a rest
      // slot, so reordering that enum or inserting into it changes which deals can rest.
      const auto g = static_cast<int32_t>(row->m_Group);
      return g >= static_cast<int32_t>(EShopCondGroup::Refine) && g <= static_cast<int32_t>(EShopCondGroup::Break);
    }
  }
  return false;
}

int UTimeDealInfo::GetValuePos(const ToolData* td, EValueKind kind) const {
  if (!HasValue(ConditionData(td), kind)) return -1;
  // StageFail and Refine share slot 0 and Rest has slot 1, so a refine deal with `{3, 1}` has a
  // count of 3 and a set rest flag.
  return kind == EValueKind::Rest ? VALUE_POS_REST : VALUE_POS_COUNT;
}

int32_t UTimeDealInfo::GetValue(int pos) const {
  if (pos < 0 || pos >= static_cast<int>(Values.size())) return 0;
  return Values[static_cast<std::size_t>(pos)];
}

std::vector<int32_t> UTimeDealInfo::CopyValues() const {
  std::vector<int32_t> out = Values;
  if (out.size() < static_cast<std::size_t>(VALUE_CNT)) out.resize(VALUE_CNT, 0);
  return out;
}

void UTimeDealInfo::SetValue(const ToolData* td, std::vector<int32_t>& list, EValueKind kind, int32_t value) const {
  const int pos = GetValuePos(td, kind);
  // A kind the deal does not use leaves the list untouched, which lets the builders below set a
  // kind without testing the condition row first.
  if (pos < 0) return;
  const auto slot = static_cast<std::size_t>(pos);
  if (list.size() <= slot) list.resize(slot + 1, 0);
  list[slot] = value;
}

std::vector<int32_t> UTimeDealInfo::GetValuesWithStart(const ToolData* td) const {
  std::vector<int32_t> out = CopyValues();
  SetValue(td, out, EValueKind::Refine, 0);
  SetValue(td, out, EValueKind::Rest, 0);
  return out;
}

std::vector<int32_t> UTimeDealInfo::GetValuesWithRest(const ToolData* td, int32_t rest) const {
  std::vector<int32_t> out = CopyValues();
  SetValue(td, out, EValueKind::Rest, rest);
  return out;
}

std::vector<int32_t> UTimeDealInfo::GetValuesWithEnd(const ToolData* td, int32_t failCount) const {
  std::vector<int32_t> out = CopyValues();
  SetValue(td, out, EValueKind::StageFail, failCount);
  SetValue(td, out, EValueKind::Refine, 0);
  SetValue(td, out, EValueKind::Rest, 0);
  return out;
}

std::vector<int32_t> UTimeDealInfo::GetValuesWithRefineAdd(const ToolData* td, int32_t add) const {
  std::vector<int32_t> out = CopyValues();
  SetValue(td, out, EValueKind::Refine, GetRefineCount(td) + add);
  return out;
}

std::vector<int32_t> UTimeDealInfo::GetValuesWithRefineReset(const ToolData* td) const {
  std::vector<int32_t> out = CopyValues();
  SetValue(td, out, EValueKind::Refine, 0);
  return out;
}

bool UTimeDealInfo::GetServerRest(const ToolData* td, const std::vector<int32_t>& list) const {
  // Looks at the list passed in rather than at Values, so a list fresh from a builder can be
  // tested before it is stored.
  const int pos = GetValuePos(td, EValueKind::Rest);
  return pos >= 0 && pos < static_cast<int>(list.size()) && list[static_cast<std::size_t>(pos)] > 0;
}

// --- State tests -------------------------------------------------------------------------------

bool UTimeDealInfo::HasRestFlag(const URecordOwner& user) const { return GetRestValue(user.GetToolData()) > 0; }

// The flag outlives its window: past Etime this turns false while HasRestFlag stays true, and the
// deal is neither active nor expired until the flag is cleared.
bool UTimeDealInfo::IsRest(const URecordOwner& user) const { return HasRestFlag(user) && user.ServerTimeMs() < Etime; }

bool UTimeDealInfo::IsWaiting(const URecordOwner& user) const {
  // In whole milliseconds this means at least WAITING_TIME: a window of exactly 3,153,600,000,000
  // is waiting, one millisecond less is not.
  return !HasRestFlag(user) && Etime - Stime > WAITING_TIME - 1;
}

bool UTimeDealInfo::IsNeverOpened(const URecordOwner& user) const {
  // A record with both times at 0 passes IsEnded as well, because its start equals its end.
  return !HasRestFlag(user) && Stime <= 0 && Etime <= 0;
}

bool UTimeDealInfo::IsEnded(const URecordOwner& user) const { return !HasRestFlag(user) && Stime == Etime; }

bool UTimeDealInfo::IsUnseen(const URecordOwner& user) const {
  const TShopConditionData* row = ConditionData(user.GetToolData());
  if (row == nullptr || row->m_FromSeen != 1 || row->m_UnseenMaxMin <= 0) return false;
  if (HasRestFlag(user) || IsWaiting(user)) return false;
  constexpr int64_t kMinute = 60'000;
  const int64_t window = Etime - Stime;
  // The window's length marks the state: with m_UnseenMaxMin 1440 and m_SellMin 60, a window of
  // 86,400,000 ms is unseen and one of 3,600,000 ms is not. When both settings are equal the
  // length cannot tell them apart, and the answer is false.
  return window == int64_t{row->m_UnseenMaxMin} * kMinute && window != int64_t{row->m_SellMin} * kMinute;
}

bool UTimeDealInfo::IsBought(const URecordOwner& user) const { return user.GetBuyCnt(ShopIdx) > 0; }

bool UTimeDealInfo::IsActive(const URecordOwner& user) const {
  if (IsBought(user) || HasRestFlag(user) || IsWaiting(user)) return false;
  // A deal without a condition row has no group switch to ask, so the clock decides.
  if (const TShopConditionData* row = ConditionData(user.GetToolData()); row != nullptr && !user.IsTimeDealEnable(row->m_Group))
    return false;
  return user.ServerTimeMs() < Etime;
}

bool UTimeDealInfo::IsExpired(const URecordOwner& user) const {
  if (EndChecked || HasRestFlag(user) || IsWaiting(user) || IsEnded(user) || IsBought(user)) return false;
  return user.ServerTimeMs() >= Etime;
}

// --- The collection ----------------------------------------------------------------------------

TimeDealPackages& TimeDealPackages::operator=(const TimeDealPackages& other) {
  // Clearing first would destroy the source when an object is assigned to itself.
  if (this == &other) return *this;
  clear();
  // Adding anew makes separate records and group pointers into them, so neither collection points
  // at records of the other.
  for (std::size_t i = 0; i < other.m_Records.size(); ++i) Add(*other.m_Records[i], other.m_GroupOf[i]);
  return *this;
}

// The returned reference may be used to edit the record, but not its ShopIdx: m_ByShop is keyed by
// it and would not follow.
UTimeDealInfo& TimeDealPackages::Add(UTimeDealInfo record, std::optional<EShopCondGroup> group) {
  auto it = m_ByShop.find(record.ShopIdx);
  if (it != m_ByShop.end()) {
    // Replaced in place: the arrival order and the group list keep pointing at the same slot.
    const std::size_t at = it->second;
    UTimeDealInfo* slot = m_Records[at].get();
    *slot = std::move(record);
    if (m_GroupOf[at] != group) {
      if (m_GroupOf[at]) {
        auto& old = m_ByGroup[*m_GroupOf[at]];
        old.erase(std::remove(old.begin(), old.end(), slot), old.end());
        // Dropping an emptied list keeps Group answering null rather than an empty list.
        if (old.empty()) m_ByGroup.erase(*m_GroupOf[at]);
      }
      if (group) m_ByGroup[*group].push_back(slot);
      m_GroupOf[at] = group;
    }
    return *slot;
  }
  m_Records.push_back(std::make_unique<UTimeDealInfo>(std::move(record)));
  m_GroupOf.push_back(group);
  UTimeDealInfo* added = m_Records.back().get();
  // Positions stay valid because records leave only when everything is cleared, and m_GroupOf
  // grows in step with m_Records.
  m_ByShop[added->ShopIdx] = m_Records.size() - 1;
  if (group) m_ByGroup[*group].push_back(added);
  return *added;
}

UTimeDealInfo* TimeDealPackages::Find(int32_t shopIdx) {
  auto it = m_ByShop.find(shopIdx);
  return it == m_ByShop.end() ? nullptr : m_Records[it->second].get();
}

const UTimeDealInfo* TimeDealPackages::Find(int32_t shopIdx) const {
  auto it = m_ByShop.find(shopIdx);
  return it == m_ByShop.end() ? nullptr : m_Records[it->second].get();
}

const std::vector<UTimeDealInfo*>* TimeDealPackages::Group(EShopCondGroup group) const {
  auto it = m_ByGroup.find(group);
  return it == m_ByGroup.end() ? nullptr : &it->second;
}

void TimeDealPackages::clear() {
  m_Records.clear();
  m_GroupOf.clear();
  m_ByShop.clear();
  m_ByGroup.clear();
}
