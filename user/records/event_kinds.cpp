/*
 * Reads each kind of timed event from the server's MessagePack entries, answers what the player
 * may collect, and writes the progress back as text. The event definition has to be read first:
 * for passes, packages and offers the user's progress is laid over the rows it created, and
 * reading it again rebuilds those rows without progress. Progress travels as one flat text of
 * fields in groups of four, which Groups checks on the way in and JoinGroups produces on the way
 * out. Purchases, counts and times come from the owner record; without an owner nothing counts as
 * bought.
 */
#include "user/records/event_kinds.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "tables/tool_data.h"
#include "user/records/u_record_owner.h"

namespace {

constexpr std::string_view kCtx = "EVENTINFO";
constexpr int64_t kDayMs = 86'400'000;

/// The kind-specific list of an entry (position 9) as text fields per element.
bool ReadRewards(const MsgPackNode& n, std::vector<RewardInfo>& out) {
  if (n.GetType() != MsgPackType::String) return false;
  out = RewardInfo::Create(n.AsStringView());
  return true;
}

/// Groups of four fields of a user-event string; false when the count is not a multiple of four.
bool Groups(const MsgPackNode& entry, std::vector<std::string>& fields) {
  std::string text;
  if (!entry.ReadItem(1, text, "EVENTUSERINFO")) return false;
  fields = SplitEventFields(text);
  // Groups are told apart by position alone, so a text of 6 fields is refused whole rather than
  // read with shifted flags.
  if (fields.size() % 4 != 0) {
    engine::Log::Warn("[User] EVENTUSERINFO: a progress text of {} fields, not groups of four", fields.size());
    return false;
  }
  return true;
}

/// Joins user-event groups of four fields.
std::string JoinGroups(const std::vector<std::array<int64_t, 4>>& groups) {
  std::string out;
  for (const auto& g : groups)
    for (int64_t v : g) {
      // The same separator stands between fields and between groups: {1,1,0,0} and {2,0,0,0}
      // become "1|1|0|0|2|0|0|0".
      if (!out.empty()) out += '|';
      out += std::to_string(v);
    }
  return out;
}

}  // namespace

// --- Season pass -------------------------------------------------------------------------------

int Event_SeasonPass::SeasonPassData::GetState(int64_t count, const SeasonPassData* before) const {
  // Gives 0 while the step before is unreached, 1 while this one is under way and 2 once reached.
  // With steps at 10, 20 and 30 and a count of 15 the states are 2, 1 and 0. The first step has no
  // predecessor and so is never 0.
  if (before != nullptr && count < before->Cnt) return 0;
  return count < Cnt ? 1 : 2;
}

bool Event_SeasonPass::READ_RES_EVENT_DATA(const MsgPackNode& e) {
  if (!SEvent_Base::READ_RES_EVENT_DATA(e)) return false;
  const std::vector<std::string> info = SplitEventFields(Info);
  const MsgPackNode steps = e.Item(9);
  if (info.size() < 3 || steps.GetType() != MsgPackType::Array || steps.Length() == 0) {
    engine::Log::Warn("[User] {}: season pass {} without its passes or steps", kCtx, EUID);
    return false;
  }
  // Field 0 is not used here; fields 1 and 2 are the shop rows of the two paid passes, in the
  // order IsBuyPass numbers them.
  ShopIdx = {static_cast<int32_t>(EventFieldInt(info[1])), static_cast<int32_t>(EventFieldInt(info[2]))};
  Datas.clear();
  for (const MsgPackNode& s : steps.AsArray()) {
    SeasonPassData d;
    if (!s.ReadItem(0, d.Idx, kCtx) || !s.ReadItem(1, d.Cnt, kCtx) || !ReadRewards(s.Item(2), d.NReward) ||
        !ReadRewards(s.Item(3), d.PRewards[0]) || !ReadRewards(s.Item(4), d.PRewards[1]))
      return false;
    // The first step with a given index wins and repeats are dropped, so a look-up by index has
    // one answer.
    if (GetPassOrderData(d.Idx) == nullptr) Datas.push_back(std::move(d));
  }
  // The reward checks walk this list by position, so it must stand in index order whatever order
  // the entry had.
  std::stable_sort(Datas.begin(), Datas.end(), [](const SeasonPassData& a, const SeasonPassData& b) { return a.Idx < b.Idx; });
  return true;
}

bool Event_SeasonPass::READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) {
  std::vector<std::string> f;
  if (!Groups(entry, f)) return false;
  for (std::size_t i = 0; i < f.size(); i += 4) {
    auto it = std::find_if(Datas.begin(), Datas.end(),
                           [&](const SeasonPassData& d) { return d.Idx == EventFieldInt(f[i]); });
    // Progress for a step the event does not have is ignored, and a step the text does not mention
    // keeps its flags.
    if (it == Datas.end()) continue;
    it->IsNormalGet = EventFieldBool(f[i + 1]);
    it->IsPassGet = {EventFieldBool(f[i + 2]), EventFieldBool(f[i + 3])};
  }
  return true;
}

const Event_SeasonPass::SeasonPassData* Event_SeasonPass::GetPassOrderData(int32_t order) const {
  const auto it = std::find_if(Datas.begin(), Datas.end(), [&](const SeasonPassData& d) { return d.Idx == order; });
  return it == Datas.end() ? nullptr : &*it;
}

bool Event_SeasonPass::IsBuyPass(int i) const {
  // The range check must come before the array access. A shop row of 0 means there is no such pass
  // to buy.
  if (i < 0 || i > 1 || ShopIdx[static_cast<std::size_t>(i)] == 0 || m_Owner == nullptr) return false;
  return m_Owner->GetBuyCnt(ShopIdx[static_cast<std::size_t>(i)]) > 0;
}

bool Event_SeasonPass::CanReceive(int64_t count) const {
  for (std::size_t i = 0; i < Datas.size(); ++i) {
    const SeasonPassData& d = Datas[i];
    // A step pays out once reached: its normal reward to everybody, each pass reward to those who
    // bought that pass. GetRewardStatePassOrderDatas applies the same conditions, so the two have
    // to change together.
    if (d.GetState(count, Before(i)) != 2) continue;
    if (!d.IsNormalGet) return true;
    for (int p = 0; p < 2; ++p)
      if (IsBuyPass(p) && !d.IsPassGet[static_cast<std::size_t>(p)]) return true;
  }
  return false;
}

std::vector<std::size_t> Event_SeasonPass::GetRewardStatePassOrderDatas() const {
  std::vector<std::size_t> out;
  const int64_t count = GetCount();
  for (std::size_t i = 0; i < Datas.size(); ++i) {
    const SeasonPassData& d = Datas[i];
    if (d.GetState(count, Before(i)) != 2) continue;
    bool open = !d.IsNormalGet;
    for (int p = 0; p < 2; ++p)
      if (IsBuyPass(p) && !d.IsPassGet[static_cast<std::size_t>(p)]) open = true;
    // These are positions in Datas, not step indexes, and they lose their meaning when the event
    // is read again.
    if (open) out.push_back(i);
  }
  return out;
}

std::string Event_SeasonPass::WRITE_USER_EVENT_DATA() const {
  std::vector<std::array<int64_t, 4>> g;
  // Same field order as the reader: index, normal reward, first pass, second pass, with flags as 0
  // or 1.
  for (const SeasonPassData& d : Datas) g.push_back({d.Idx, d.IsNormalGet, d.IsPassGet[0], d.IsPassGet[1]});
  return JoinGroups(g);
}

int64_t Event_SeasonPass::GetCount() const { return m_Owner != nullptr ? m_Owner->GetEventMissionCnt(EUID) : 0; }

bool Event_SeasonPass::IsActive() const {
  // Just this one pass waits for progress: it appears when the stage number is 5 or more, while
  // others are active at once.
  if (UIKey != "Pass_SkinPass") return true;
  return m_Owner != nullptr && m_Owner->GetPlayStageNo(EContentType::Stage_Normal) > 4;
}

// --- Step package ------------------------------------------------------------------------------

bool Event_StepPackage::READ_RES_EVENT_DATA(const MsgPackNode& e) {
  if (!SEvent_Base::READ_RES_EVENT_DATA(e)) return false;
  const std::vector<std::string> info = SplitEventFields(Info);
  if (info.size() < 3) {
    engine::Log::Warn("[User] {}: step package {} without its shop row and level", kCtx, EUID);
    return false;
  }
  ShopIdx = static_cast<int32_t>(EventFieldInt(info[1]));
  LV = static_cast<int32_t>(EventFieldInt(info[2]));
  Datas.clear();
  const ToolData* td = m_Owner != nullptr ? m_Owner->GetToolData() : nullptr;
  for (const MsgPackNode& s : e.Item(9).AsArray()) {
    StepPackageData d;
    std::vector<RewardInfo> rewards;
    if (!s.ReadItem(0, d.Idx, kCtx) || !ReadRewards(s.Item(2), rewards)) return false;
    // A package reward stands for the lines of its package.
    for (const RewardInfo& r : rewards) {
      const TPackageGroupData* pkg =
          r.Type == ERewardType::Package && td != nullptr ? td->Get_TPackageInfo(r.Idx) : nullptr;
      // Expansion goes one level deep: a package of three lines adds three rewards, and a package
      // inside it stays as it is. Without tables or a matching row the package reward itself is
      // kept.
      if (pkg != nullptr)
        d.Reward.insert(d.Reward.end(), pkg->Reward.begin(), pkg->Reward.end());
      else
        d.Reward.push_back(r);
    }
    if (GetOrderData(d.Idx) == nullptr) Datas.push_back(std::move(d));
  }
  std::stable_sort(Datas.begin(), Datas.end(), [](const StepPackageData& a, const StepPackageData& b) { return a.Idx < b.Idx; });
  return true;
}

bool Event_StepPackage::READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) {
  std::vector<std::string> f;
  if (!Groups(entry, f)) return false;
  for (std::size_t i = 0; i < f.size(); i += 4)
    for (StepPackageData& d : Datas)
      if (d.Idx == EventFieldInt(f[i])) d.IsGet = EventFieldBool(f[i + 1]);
  return true;
}

const Event_StepPackage::StepPackageData* Event_StepPackage::GetOrderData(int32_t order) const {
  const auto it = std::find_if(Datas.begin(), Datas.end(), [&](const StepPackageData& d) { return d.Idx == order; });
  return it == Datas.end() ? nullptr : &*it;
}

bool Event_StepPackage::IsBuy() const { return m_Owner != nullptr && m_Owner->GetBuyCnt(ShopIdx) > 0; }

int32_t Event_StepPackage::GetOpenIndex() const {
  // A package without steps has nothing to release (never an index past its list).
  if (!IsBuy() || Datas.empty()) return -1;
  // IsBuy has already ruled out a missing owner. Both times are taken at the daily reset, so the
  // division counts days, not hours since the purchase.
  const int64_t bought = TimeInitInfo::DayReset(m_Owner->GetBuyTime(ShopIdx), m_Owner->ServerResetMs());
  const int64_t d = (m_Owner->ServerResetTimeMs() - bought) / kDayMs;
  // With 7 steps, 0 days opens the first step, 2 days the third, and 9 days is held to position 6,
  // the last. A negative difference opens the first. The result is the step's index, not its
  // position.
  return Datas[static_cast<std::size_t>(std::clamp<int64_t>(d, 0, static_cast<int64_t>(Datas.size()) - 1))].Idx;
}

bool Event_StepPackage::CanReceive() const {
  const int32_t open = GetOpenIndex();
  if (open < 0) return false;
  // Every step up to the open one can be collected, so a missed day is not lost. Since -1 stands
  // for "nothing open", step indexes must not be negative.
  return std::any_of(Datas.begin(), Datas.end(), [&](const StepPackageData& d) { return d.Idx <= open && !d.IsGet; });
}

bool Event_StepPackage::IsAllReceived() const {
  // Also true for a package without steps, as nothing is left to take.
  return std::all_of(Datas.begin(), Datas.end(), [](const StepPackageData& d) { return d.IsGet; });
}

std::string Event_StepPackage::WRITE_USER_EVENT_DATA() const {
  std::vector<std::array<int64_t, 4>> g;
  for (const StepPackageData& d : Datas) g.push_back({d.Idx, d.IsGet, 0, 0});
  return JoinGroups(g);
}

bool Event_StepPackage::IsActive() const { return m_Owner != nullptr && m_Owner->GetUserLV() >= LV; }

// --- Seven-day mission -------------------------------------------------------------------------

bool Event_SevenDayMission::READ_RES_EVENT_DATA(const MsgPackNode& e) {
  if (!SEvent_Base::READ_RES_EVENT_DATA(e)) return false;
  const std::vector<std::string> info = SplitEventFields(Info);
  if (info.size() < 2) {
    engine::Log::Warn("[User] {}: seven-day event {} without its group and premium row", kCtx, EUID);
    return false;
  }
  // Unlike the passes and packages, this kind uses field 0, for its mission group.
  Group = static_cast<int32_t>(EventFieldInt(info[0]));
  PremiumShopIdx = static_cast<int32_t>(EventFieldInt(info[1]));
  return true;
}

bool Event_SevenDayMission::READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) {
  std::vector<std::string> f;
  if (!Groups(entry, f)) return false;
  // The text replaces the whole state here, since there are no rows to lay it over: a milestone it
  // leaves out is no longer marked as taken. If an index comes twice, the later group wins.
  MileageTaken.clear();
  for (std::size_t i = 0; i < f.size(); i += 4)
    MileageTaken[static_cast<int32_t>(EventFieldInt(f[i]))] = {EventFieldBool(f[i + 1]), EventFieldBool(f[i + 2])};
  return true;
}

bool Event_SevenDayMission::IsBuyPremium() const {
  return PremiumShopIdx > 0 && m_Owner != nullptr && m_Owner->GetBuyCnt(PremiumShopIdx) > 0;
}

std::string Event_SevenDayMission::WRITE_USER_EVENT_DATA() const {
  std::vector<std::array<int64_t, 4>> g;
  for (const auto& [idx, flags] : MileageTaken) g.push_back({idx, flags[0], flags[1], 0});
  return JoinGroups(g);
}

// --- One plus one ------------------------------------------------------------------------------

bool Event_OnePlusOne::READ_RES_EVENT_DATA(const MsgPackNode& e) {
  if (!SEvent_Base::READ_RES_EVENT_DATA(e)) return false;
  const std::vector<std::string> info = SplitEventFields(Info);
  // Offers come in pairs of shop row and purchase limit, so "501|2|502|1" means row 501 twice and
  // row 502 once.
  if (info.size() % 2 != 0) {
    engine::Log::Warn("[User] {}: one-plus-one event {} with an odd offer text", kCtx, EUID);
    return false;
  }
  Datas.clear();
  for (std::size_t i = 0; i < info.size(); i += 2) {
    // The purchase count starts at 0 and is filled in by the user's progress.
    const OnePlusOneData d{static_cast<int32_t>(EventFieldInt(info[i])), 0, static_cast<int32_t>(EventFieldInt(info[i + 1]))};
    if (GetData(d.Idx) == nullptr) Datas.push_back(d);
  }
  std::sort(Datas.begin(), Datas.end(), [](const OnePlusOneData& a, const OnePlusOneData& b) { return a.Idx < b.Idx; });
  return true;
}

bool Event_OnePlusOne::READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) {
  std::vector<std::string> f;
  if (!Groups(entry, f)) return false;
  for (std::size_t i = 0; i < f.size(); i += 4)
    if (OnePlusOneData* d = GetData(static_cast<int32_t>(EventFieldInt(f[i]))))
      d->BuyCnt = static_cast<int32_t>(EventFieldInt(f[i + 1]));
  return true;
}

Event_OnePlusOne::OnePlusOneData* Event_OnePlusOne::GetData(int32_t shopIdx) {
  const auto it = std::find_if(Datas.begin(), Datas.end(), [&](const OnePlusOneData& d) { return d.Idx == shopIdx; });
  return it == Datas.end() ? nullptr : &*it;
}

const Event_OnePlusOne::OnePlusOneData* Event_OnePlusOne::GetData(int32_t shopIdx) const {
  // The cast lets both forms share one search; that search changes nothing, and the pointer
  // returned here is const again.
  return const_cast<Event_OnePlusOne*>(this)->GetData(shopIdx);
}

bool Event_OnePlusOne::CanReceive(int32_t shopIdx) const {
  const OnePlusOneData* d = GetData(shopIdx);
  // One purchase against a limit of 2 leaves the offer open, two close it; a row that is not on
  // offer gives false.
  return d != nullptr && d->BuyCnt < d->MaxCnt;
}

std::string Event_OnePlusOne::WRITE_USER_EVENT_DATA() const {
  std::vector<std::array<int64_t, 4>> g;
  for (const OnePlusOneData& d : Datas) g.push_back({d.Idx, d.BuyCnt, 0, 0});
  return JoinGroups(g);
}
