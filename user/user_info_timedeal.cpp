// The time deals on the client: the conditions an offer opens on, the scheduling of its windows
// on the tracks (sale, waiting, rest, first look, end, reset), the equipment cycle, the cash
// package and the marks kept on the device. Every decision is written to the server with the
// time-deal request; a record changes here only from its answer, except a window the client
// ends and the refine counter, which stay local.
#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/log.h"
#include "engine/data/settings.h"
#include "tables/item_tables.h"
#include "tables/shop_tables.h"
#include "tables/stage_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_item.h"
#include "user/records/u_stage.h"
#include "user/user_info.h"

namespace {

/// A deal decision: to the player's deal log and to the debug log.
void DealLine(const UserInfo& user, const std::string& text) {
  user.TimeDealLog(text);
  engine::Log::Debug("[TimeDeal] {}", text);
}

// Table and config lengths are in minutes while windows are in server milliseconds: a sale of 60
// minutes is 60 * 60,000 = 3,600,000 ms.
constexpr int64_t kMinuteMs = 60'000;
/// The head row of the cash-package chain.
constexpr int kCashPackageHead = 80101;
// These texts are part of the names the marks are stored under, so changing one makes the marks
// already saved on a device unreadable and the player counts as unmarked again.
constexpr std::string_view kSeenKey = "TimeDealSeen_";
constexpr std::string_view kDeferKey = "TimeDealDefer";
constexpr std::string_view kEquipFirstKey = "TimeDealEquipFirst";
constexpr std::string_view kGemFirstOpenKey = "TimeDealGemFirstOpen";

std::string TrackName(EShopCondTrack track) { return std::string(EnumToName(track)); }

/// The shared checks of a conditional offer read the player through this.
class UserShopFacts final : public ShopConditionFacts {
public:
  // Holds a reference and copies nothing, so it must not outlive the player; the checks here build
  // one as a temporary for a single call.
  explicit UserShopFacts(const UserInfo& user) : m_User(user) {}
  int ClearStageNo_Normal() const override {
    // Yields 0 when the normal-stage entry is missing or holds a null record, the same as a player
    // who has cleared nothing.
    const auto it = m_User.Stages.find(EContentType::Stage_Normal);
    return it != m_User.Stages.end() && it->second ? it->second->GetClearStageNo() : 0;
  }
  int UserLV() const override { return m_User.GetUserLV(); }
  int BuyCnt(int shopIdx) const override { return m_User.GetBuyCnt(shopIdx); }
  // Gives one entry for each of the positions 1 to 6, null where nothing is worn, so the place in
  // the list still tells the position. Without tables or without the selected preset the list is
  // empty instead. It reads ChangeDeck, the preset chosen on the client, not the one the server
  // holds as active.
  std::vector<const TItemInfoData*> DeckEquips() const override {
    std::vector<const TItemInfoData*> out;
    const ToolData* td = m_User.GetToolData();
    const auto deck = m_User.Deck.find(m_User.ChangeDeck);
    if (td == nullptr || deck == m_User.Deck.end()) return out;
    for (int p = 1; p <= 6; ++p) {
      const auto it = deck->second.Equip.find(static_cast<EEquipType>(p));
      out.push_back(it != deck->second.Equip.end() && it->second.first > 0 ? td->Get_TItemInfo(it->second.first) : nullptr);
    }
    return out;
  }

private:
  const UserInfo& m_User;
};

/// The rows of a chain from `first`, stopping at a missing row, an index <= 0 or a row met before.
std::vector<const TShopInfoData*> ChainFrom(const ToolData* td, int first) {
  std::vector<const TShopInfoData*> out;
  std::set<int> seen;
  // The set of indexes ends the walk when a chain links back on itself: 80101 → 80102 → 80101
  // gives two rows and stops at the third step instead of looping forever.
  for (int idx = first; td != nullptr && idx > 0 && seen.insert(idx).second;) {
    const TShopInfoData* row = td->GetShopInfo(idx);
    if (row == nullptr) break;
    out.push_back(row);
    idx = row->m_NextIdx;
  }
  return out;
}

/// Slots of CurrentOptions at the tier's highest value.
int StarCount(const ToolData* td, const UItem_Equip& equip) {
  // The item's Value[2] is the key of its tier row. A missing table, item or tier gives 0 stars.
  const TItemInfoData* item = td != nullptr ? td->Get_TItemInfo(equip.Idx) : nullptr;
  const TEquipTierData* tier = item != nullptr ? td->Get_TEquipTierInfo(item->Value[2]) : nullptr;
  if (tier == nullptr) return 0;
  // With an OptionMax of 50, slots rolled at 50, 48 and 50 count as 2.
  return static_cast<int>(std::count_if(equip.CurrentOptions.begin(), equip.CurrentOptions.end(),
                                        [&](const auto& slot) { return slot.second.second >= tier->OptionMax; }));
}

}  // namespace

// --- Conditions ------------------------------------------------------------------------------------

bool UserInfo::CheckShopCommonCondition(const TShopConditionData* row) const {
  if (row == nullptr) return false;
  if (!row->IsCommonCondition(UserShopFacts(*this))) return false;
  // The groups are compared by number, so the enumerators from Refine to Break must stay next to
  // each other. A group placed between them would also start to require a piece of Epic grade or
  // higher.
  const auto g = static_cast<int32_t>(row->m_Group);
  if (g >= static_cast<int32_t>(EShopCondGroup::Refine) && g <= static_cast<int32_t>(EShopCondGroup::Break))
    return HasEquipGrade(EGrade::Epic);
  return true;
}

// Tells whether a row is free to be offered: not bought, no start request out, and either no
// record yet or a record that is not on sale, resting, waiting or expired. It is not const because
// IsDealStarting may drop old start marks.
bool UserInfo::CheckShopProductState(const TShopConditionData* row) {
  if (row == nullptr || GetBuyCnt(row->m_ShopIdx) > 0 || IsDealStarting(row->m_ShopIdx)) return false;
  const UTimeDealInfo* deal = GetTimeDeal(row->m_ShopIdx);
  if (deal == nullptr) return true;
  return !deal->IsActive(*this) && !deal->IsRest(*this) && !deal->IsWaiting(*this) && !deal->IsExpired(*this);
}

bool UserInfo::CheckShopCondition(const TShopConditionData* row, EShopCondType type, int64_t value,
                                  const UItem_Equip* equip) const {
  if (row == nullptr) return false;
  // The threshold is taken from whichever of the row's two conditions has the asked type, and
  // stays 0 when neither has it.
  int64_t v = 0;
  if (type == row->m_Cond1Type)
    v = row->m_Cond1Value;
  else if (type == row->m_Cond2Type)
    v = row->m_Cond2Value;
  // CheckTimeDeal asks this for both conditions of a row and needs both to hold, so None has to
  // answer true or a row with a single condition could not open. EquipCycle also passes here, as
  // its timing is worked out in CheckEquipCycle.
  switch (type) {
    case EShopCondType::None: return true;
    // Failures are measured from the count kept in the deal's record: with 7 failures in all, 4 in
    // the record and a threshold of 3, 7 - 4 >= 3 holds.
    case EShopCondType::StageFailCount: return FailGameCount - GetStageFailCount(row->m_ShopIdx) >= v;
    case EShopCondType::EquipCycle: return true;
    case EShopCondType::RefineCount: return GetRefineCount(row->m_ShopIdx) >= v;
    // Uses the shard count handed in by the caller and includes the threshold itself, whereas
    // ShardBelow reads the present count and excludes it: with a threshold of 100, exactly 100
    // shards passes here and fails there.
    case EShopCondType::ShardOnLogin: return value <= v;
    case EShopCondType::RefineEquip: return equip != nullptr && IsEquipThreshold(row, equip);
    case EShopCondType::MaxOptionCount:
      return equip != nullptr && IsEquipThreshold(row, equip) && StarCount(m_tdata, *equip) >= v;
    case EShopCondType::ShardBelow: return GetItemCnt(static_cast<int32_t>(EItemIdx::Equip_Shard)) < v;
    case EShopCondType::ShardUsedInSession: return value >= v;
    default: return false;
  }
}

// A deal without a record gives 0, so all failures counted so far go towards its first opening.
int32_t UserInfo::GetStageFailCount(int32_t shopIdx) const {
  const UTimeDealInfo* deal = GetTimeDeal(shopIdx);
  return deal != nullptr ? deal->GetStageFailCount(m_tdata) : 0;
}

// Until a deal has a record, the player's overall refine count stands in for it; from then on the
// record's own count is used, which AddRefineCount raises.
int64_t UserInfo::GetRefineCount(int32_t shopIdx) const {
  const UTimeDealInfo* deal = GetTimeDeal(shopIdx);
  return deal != nullptr ? deal->GetRefineCount(m_tdata) : RefineGameCount;
}

bool UserInfo::IsEquipThreshold(const TShopConditionData* row, const UItem_Equip* equip) const {
  if (row == nullptr || equip == nullptr || m_tdata == nullptr) return false;
  const TItemInfoData* item = m_tdata->Get_TItemInfo(equip->Idx);
  if (item == nullptr) return false;
  // A minimum of 0 or less, for grade as for tier, means no limit. Both minimums are inclusive.
  if (row->m_EquipGradeMin > 0 && static_cast<int>(item->Grade) < row->m_EquipGradeMin) return false;
  if (row->m_EquipTierMin <= 0) return true;
  return item->Value[2] >= row->m_EquipTierMin;
}

bool UserInfo::HasEquipGrade(EGrade grade) const {
  if (m_tdata == nullptr) return false;
  for (const auto& item : Items) {
    // Empty entries and items with a count of 0 stay in the list, so they are skipped here;
    // otherwise a piece no longer owned would still satisfy the grade.
    if (!item || !item->IsEquip() || item->GetCnt() <= 0) continue;
    const TItemInfoData* row = m_tdata->Get_TItemInfo(item->Idx);
    if (row != nullptr && row->Grade >= grade) return true;
  }
  return false;
}

int32_t UserInfo::GetBlockEquipCount(const TShopConditionData* row) const {
  return row != nullptr ? row->GetBlockEquipCount(UserShopFacts(*this)) : 0;
}

int32_t UserInfo::AddRefineSessionShard(int32_t cnt) {
  if (cnt > 0) RefineSessionShard += cnt;
  return RefineSessionShard;
}

// A loss counts when it is on a normal or elite stage inside the inclusive number range and the
// player either had no health left or had reached FAILGAME_EXIT_WAVE. Leaving earlier with health
// left does not count, so quitting at once cannot build up the count.
bool UserInfo::IsFailGame(const TStageInfoData* stage, bool isWin, float hpShare, int32_t wave) {
  if (stage == nullptr || isWin) return false;
  if (stage->Content != EContentType::Stage_Normal && stage->Content != EContentType::Stage_Elite) return false;
  if (stage->StageNo < FAILGAME_STAGE_MIN || stage->StageNo > FAILGAME_STAGE_MAX) return false;
  return hpShare <= 0.0f || wave >= FAILGAME_EXIT_WAVE;
}

void UserInfo::AddFailGameCount() {
  // Windows that ran out are ended before the counter moves, because EndTimeDeal writes
  // FailGameCount into the record. Ended at 5 and then raised to 6, this failure is the first one
  // after the window; in the other order it would be swallowed by the stored count.
  CheckTimeDealExpired();
  ++FailGameCount;
  CheckTimeDeal(EShopCondType::StageFailCount, 0, nullptr);
}

void UserInfo::SetTimeDealStageResult(EContentType content, bool isWin) {
  // A win on any content clears the mark, but only a normal or elite loss sets it; a loss
  // elsewhere leaves it as it was.
  if (isWin)
    TimeDealLastStageLose = false;
  else if (content == EContentType::Stage_Normal || content == EContentType::Stage_Elite)
    TimeDealLastStageLose = true;
}

// --- Scheduling ------------------------------------------------------------------------------------

void UserInfo::CheckTimeDealOnLogin() {
  // Set before the check, so a later lobby entry in the same app run does not repeat it through
  // CheckTimeDealOnLobbyEnter.
  m_TimeDealLoginChecked = true;
  CheckTimeDeal(EShopCondType::ShardOnLogin, GetItemCnt(static_cast<int32_t>(EItemIdx::Equip_Shard)), nullptr);
}

void UserInfo::CheckTimeDealOnLobbyEnter() {
  CheckTimeDealExpired();
  CheckEquipCycle();
  if (!m_TimeDealLoginChecked) CheckTimeDealOnLogin();
  // The checks above may just have sent a request. While one is out, the waiting deals are left
  // for a later call, as the records do not show its outcome yet.
  if (m_hooks.IsTimeDealSending && m_hooks.IsTimeDealSending()) return;
  for (EShopCondTrack track : {EShopCondTrack::Refine, EShopCondTrack::RefineSpecial, EShopCondTrack::Break})
    StartTrackWaiting(track);
}

void UserInfo::CheckTimeDealOnRefine(const UItem_Equip* equip, int32_t shards) {
  if (equip == nullptr) return;
  // The order matters: old windows end first, then the overall count, the per-deal counts and the
  // session shards include this refine, and only then are conditions tested. The session total
  // passed on therefore already holds the shards just spent.
  CheckTimeDealExpired();
  ++RefineGameCount;
  AddRefineCount(equip);
  AddRefineSessionShard(shards);
  CheckTimeDeal({EShopCondType::RefineCount, EShopCondType::RefineEquip, EShopCondType::ShardUsedInSession},
                RefineSessionShard, equip);
}

void UserInfo::CheckTimeDeal(EShopCondType type, int64_t value, const UItem_Equip* equip) {
  // The equipment cycle follows the clock and its own target choice, so this type bypasses the
  // candidate and track logic of the list version.
  if (type == EShopCondType::EquipCycle) {
    CheckEquipCycle();
    return;
  }
  CheckTimeDeal(std::vector<EShopCondType>{type}, value, equip);
}

void UserInfo::CheckTimeDeal(const std::vector<EShopCondType>& types, int64_t value, const UItem_Equip* equip) {
  // Ending old windows can already start a waiting deal on a track. OpenTrack sees that through
  // m_StartingDeals and parks the new candidates instead of starting a second sale.
  CheckTimeDealExpired();
  if (m_tdata == nullptr) return;
  // A row whose two conditions are both among the asked types is listed under each of them.
  // Keeping it once prevents a second reopen roll and a second request for the same deal.
  std::vector<const TShopConditionData*> candidates;
  for (EShopCondType type : types)
    for (const TShopConditionData* row : m_tdata->GetShopConditionCondType(type))
      if (std::find(candidates.begin(), candidates.end(), row) == candidates.end()) candidates.push_back(row);

  std::vector<std::pair<EShopCondTrack, std::vector<const TShopConditionData*>>> tracks;
  for (const TShopConditionData* row : candidates) {
    if (!CheckShopProductState(row)) {
      const UTimeDealInfo* deal = GetTimeDeal(row->m_ShopIdx);
      // This branch only writes a log line: the row met its conditions but its rest is still
      // running, so it is skipped either way.
      if (deal != nullptr && deal->IsRest(*this) && CheckShopCondition(row, row->m_Cond1Type, value, equip) &&
          CheckShopCondition(row, row->m_Cond2Type, value, equip))
        DealLine(*this, fmt::format("{} 조건 채움 → 휴식 중이라 열지 않음 (휴식 끝 {})", row->m_ShopIdx,
                                TimeDealLogTime(deal->Etime)));
      continue;
    }
    if (!IsTimeDealEnable(row->m_Group) || !CheckShopCommonCondition(row)) continue;
    const bool c1 = CheckShopCondition(row, row->m_Cond1Type, value, equip);
    const bool c2 = CheckShopCondition(row, row->m_Cond2Type, value, equip);
    // CheckReopen has to stay last. It rolls a chance and, on failure, sends a request that starts
    // a rest, which must not happen to a row whose conditions are not met.
    if (!c1 || !c2 || !CheckReopen(row)) continue;
    // Rows without a track compete with nobody and start at once; the others are gathered by track
    // first, so that OpenTrack can compare all of them together.
    if (row->m_Track == EShopCondTrack::None) {
      StartTimeDeal(row, false);
      continue;
    }
    auto it = std::find_if(tracks.begin(), tracks.end(), [&](const auto& t) { return t.first == row->m_Track; });
    if (it == tracks.end()) it = tracks.insert(tracks.end(), {row->m_Track, {}});
    it->second.push_back(row);
  }
  for (const auto& [track, rows] : tracks) OpenTrack(track, rows);
}

// Decides whether a deal that meets its conditions may open again. First openings, groups without
// a rest and waiting deals pass without a roll. Otherwise the roll must be under the chance: at
// 30, a roll of 29 opens the deal, while 30 starts a rest and returns false.
bool UserInfo::CheckReopen(const TShopConditionData* row) {
  if (row == nullptr) return false;
  const UTimeDealInfo* deal = GetTimeDeal(row->m_ShopIdx);
  if (deal == nullptr || deal->IsNeverOpened(*this) || !IsRestGroup(row) || deal->IsWaiting(*this)) return true;
  // Without the random hook the roll is 0, so any chance above 0 opens; without the config hook
  // the chance passed on is 0.
  const int roll = m_hooks.RandomRange ? m_hooks.RandomRange(0, 100) : 0;
  const int prob = GetTestRefineReopenProb(m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt("REFINEPKG_REOPEN_PROB") : 0);
  const bool open = roll < prob;
  DealLine(*this, fmt::format("{} 다시 열기 확률 : 굴림 {} < 확률 {} → {}", row->m_ShopIdx, roll, prob,
                          open ? "성공 (연다)" : "실패 (휴식 시작)"));
  if (!open) StartTimeDealRest(row);
  return open;
}

// Asks the server for a rest, sent as a window from now to the end of the rest with the deal's
// values marked for resting. The local record is not touched here. A deal without a record takes
// its values from an empty one that carries just the shop index.
void UserInfo::StartTimeDealRest(const TShopConditionData* row) {
  if (row == nullptr || !m_hooks.SendTimeDealInfo) return;
  const int64_t now = ServerTimeMs();
  UTimeDealInfo fresh;
  fresh.ShopIdx = row->m_ShopIdx;
  const UTimeDealInfo* deal = GetTimeDeal(row->m_ShopIdx);
  const UTimeDealInfo& base = deal != nullptr ? *deal : fresh;
  const std::vector<int32_t> values = base.GetValuesWithRest(m_tdata, 1);
  const int64_t end = now + GetTestRefineRestTime(GetTimeDealConfigTime("REFINEPKG_REOPEN_WAIT_MIN"));
  DealLine(*this, fmt::format("{} 휴식 시작 (휴식 끝 {})", row->m_ShopIdx, TimeDealLogTime(end)));
  m_hooks.SendTimeDealInfo(row->m_ShopIdx, now, end, values, {});
}

// Keeps a track to one sale at a time. The highest candidate is weighed against a start still
// unanswered, the deal on sale and the best waiting deal; every candidate that does not start is
// parked as waiting. With A on sale and candidates B and C, B being the highest and above A, A is
// parked, B starts and C is parked.
void UserInfo::OpenTrack(EShopCondTrack track, const std::vector<const TShopConditionData*>& rows) {
  if (rows.empty() || m_tdata == nullptr) return;
  const TShopConditionData* best = nullptr;
  for (const TShopConditionData* row : rows)
    if (best == nullptr || row->IsHigherThan(*m_tdata, best)) best = row;

  if (IsTrackStarting(track)) {
    DealLine(*this, fmt::format("{} 트랙 판매 시작 응답 대기 중 → 조건 채운 상품은 대기로 둠", TrackName(track)));
    // With best cleared, the loop at the end matches no row and so parks all of them; the same
    // happens when the deal on sale stays ahead.
    best = nullptr;
  } else if (const UTimeDealInfo* active = GetTrackActiveDeal(track)) {
    // GetTrackActiveDeal returns only records that have a condition row, so activeRow is not null
    // below.
    const TShopConditionData* activeRow = active->ConditionData(m_tdata);
    if (best->IsHigherThan(*m_tdata, activeRow)) {
      // The deal on sale is turned into a waiting one rather than dropped, so it can come back
      // through StartTrackWaiting when the track is free.
      StartTimeDeal(activeRow, true);
      StartTimeDeal(best, false);
    } else {
      best = nullptr;
    }
  } else {
    const TShopConditionData* waiting = GetTrackWaitingBest(track);
    // A deal parked earlier can outrank the new candidates. It is not in rows, since
    // CheckShopProductState rejects waiting deals, so once it is best the loop below parks every
    // candidate.
    if (waiting != nullptr && waiting->IsHigherThan(*m_tdata, best)) {
      best = waiting;
      StartTimeDeal(waiting, false);
    } else {
      StartTimeDeal(best, false);
    }
  }
  for (const TShopConditionData* row : rows)
    if (row != best) StartTimeDeal(row, true);
}

// Sends the window of a deal, either a sale or a waiting period, starting now. The record itself
// is left alone, and without the request hook nothing happens.
void UserInfo::StartTimeDeal(const TShopConditionData* row, bool waiting) {
  if (row == nullptr || !m_hooks.SendTimeDealInfo) return;
  const int64_t now = ServerTimeMs();
  int64_t length = UTimeDealInfo::WAITING_TIME;
  if (!waiting) {
    // A sale lasts m_SellMin unless the row belongs to the equipment group, which takes its length
    // from the config, or counts from first sight. In the latter case the long unseen limit is
    // used now and SeenTimeDeal replaces it. With a limit of 1440 and a sale of 60, a deal first
    // seen at minute 100 ends at minute 160.
    int64_t minutes = row->m_SellMin;
    if (row->m_Group == EShopCondGroup::Equip)
      minutes = m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt("EQUIPPKG_SELL_MIN") : 0;
    else if (row->m_FromSeen == 1 && row->m_UnseenMaxMin > 0)
      minutes = row->m_UnseenMaxMin;
    length = row->m_Group == EShopCondGroup::Limited ? GetTestLimitSellTime(minutes * kMinuteMs)
                                                     : GetTestRefineSellTime(minutes * kMinuteMs);
  }
  UTimeDealInfo fresh;
  fresh.ShopIdx = row->m_ShopIdx;
  const UTimeDealInfo* deal = GetTimeDeal(row->m_ShopIdx);
  const std::vector<int32_t> values = (deal != nullptr ? *deal : fresh).GetValuesWithStart(m_tdata);
  // Marked before the request goes out, so checks made before the answer see the track as taken.
  // No start check may run between this line and the send: RefreshStartingDeals would find no
  // request out and clear the mark. Waiting deals are not marked, as they do not occupy the track.
  if (!waiting) m_StartingDeals[row->m_ShopIdx] = row->m_Track;
  if (waiting)
    DealLine(*this, fmt::format("{} 대기로 둠 (트랙에 더 높은 상품이 판매 중)", row->m_ShopIdx));
  else
    DealLine(*this, fmt::format("{} 판매 시작 (끝 {})", row->m_ShopIdx, TimeDealLogTime(now + length)));
  m_hooks.SendTimeDealInfo(row->m_ShopIdx, now, now + length, values, {});
}

void UserInfo::StartTrackWaiting(EShopCondTrack track) {
  // None has to be refused here because BuyTimeDeal passes a row's track unchecked, and None would
  // otherwise match every row without a track as if they shared one.
  if (track == EShopCondTrack::None || !IsTimeDealEnable(EShopCondGroup::Limited) || IsTrackActive(track)) return;
  if (const TShopConditionData* best = GetTrackWaitingBest(track)) StartTimeDeal(best, false);
}

void UserInfo::CheckTimeDealExpired() {
  if (DIC_TimeDealPackages.empty()) return;
  // The freed tracks are collected, each once, and refilled after the loop, so a waiting deal is
  // chosen only when every expired record has been ended.
  std::vector<EShopCondTrack> tracks;
  for (const auto& record : DIC_TimeDealPackages.All()) {
    const TShopConditionData* row = record->ConditionData(m_tdata);
    // Equipment deals are left out: their windows repeat by the clock in CheckEquipCycle and have
    // no end step.
    if (row == nullptr || row->m_Group == EShopCondGroup::Equip || !record->IsExpired(*this)) continue;
    EndTimeDeal(*record);
    if (row->m_Track != EShopCondTrack::None && std::find(tracks.begin(), tracks.end(), row->m_Track) == tracks.end())
      tracks.push_back(row->m_Track);
  }
  for (EShopCondTrack track : tracks) StartTrackWaiting(track);
}

void UserInfo::EndTimeDeal(UTimeDealInfo& deal) {
  const TShopConditionData* row = deal.ConditionData(m_tdata);
  if (row == nullptr || row->m_Group == EShopCondGroup::Equip) return;
  deal.EndChecked = true;
  // A window that had already ended when the record was loaded keeps the server's values; writing
  // today's failure count into them would move the point its failures are counted from.
  if (deal.ExpiredOnLoad) {
    DealLine(*this, fmt::format("{} 판매 창 끝 (접속 전에 끝남, 서버 값 그대로 [{}])", deal.ShopIdx, fmt::join(deal.Values, ", ")));
    return;
  }
  deal.Values = deal.GetValuesWithEnd(m_tdata, static_cast<int32_t>(FailGameCount));
  DealLine(*this, fmt::format("{} 판매 창 끝 → 클라 끝 처리 (값 [{}])", deal.ShopIdx, fmt::join(deal.Values, ", ")));
}

// Restarts the window of a deal shown for the first time, so its sale time runs from that moment.
// Deals that are not active or were seen before are ignored. The values go along unchanged; only
// the times differ.
void UserInfo::SeenTimeDeal(int32_t shopIdx) {
  const UTimeDealInfo* deal = GetTimeDeal(shopIdx);
  if (deal == nullptr || !deal->IsActive(*this) || !deal->IsUnseen(*this) || !m_hooks.SendTimeDealInfo) return;
  const TShopConditionData* row = deal->ConditionData(m_tdata);
  if (row == nullptr) return;
  const int64_t now = ServerTimeMs();
  const int64_t end = now + int64_t{row->m_SellMin} * kMinuteMs;
  DealLine(*this, fmt::format("{} 처음 보임 → 판매 시간 다시 잡음 (끝 {})", shopIdx, TimeDealLogTime(end)));
  m_hooks.SendTimeDealInfo(shopIdx, now, end, deal->CopyValues(), {});
}

// Follows up a purchase that must already be in the buy count: GetEquipCycleTarget skips bought
// rows by that count, and would otherwise choose the same package again.
void UserInfo::BuyTimeDeal(int32_t shopIdx) {
  const TShopConditionData* row = m_tdata != nullptr ? m_tdata->GetShopCondition(shopIdx) : nullptr;
  if (row == nullptr) return;
  if (row->m_Group == EShopCondGroup::Equip) {
    CheckEquipCycle();
    return;
  }
  // Buying one deal can reset another one, named by the row. After that the highest waiting deal
  // may take the track, if it is free.
  if (row->m_ResetIdx > 0) ResetTimeDeal(row->m_ResetIdx);
  StartTrackWaiting(row->m_Track);
}

// Resets a deal's counters on the server, in the form its state needs. Bought deals, deals on sale
// and deals without a record are left alone.
void UserInfo::ResetTimeDeal(int32_t shopIdx) {
  const UTimeDealInfo* deal = GetTimeDeal(shopIdx);
  if (deal == nullptr || GetBuyCnt(shopIdx) > 0 || deal->IsActive(*this) || !m_hooks.SendTimeDealInfo) return;
  if (deal->IsNeverOpened(*this)) {
    // A deal that was not opened yet keeps an empty window of 0 to 0, so the reset does not make
    // it look opened.
    m_hooks.SendTimeDealInfo(shopIdx, 0, 0, deal->GetValuesWithRefineReset(m_tdata), {});
  } else if (deal->IsRest(*this)) {
    // The running rest keeps its own start and end; sending new times would cut it short or
    // lengthen it.
    m_hooks.SendTimeDealInfo(shopIdx, deal->Stime, deal->Etime, deal->GetValuesWithRefineReset(m_tdata), {});
  } else {
    const int64_t now = ServerTimeMs();
    // Start and end are equal, so no sale opens; the values are those of an ended window with the
    // present failure count.
    m_hooks.SendTimeDealInfo(shopIdx, now, now, deal->GetValuesWithEnd(m_tdata, static_cast<int32_t>(FailGameCount)), {});
  }
}

void UserInfo::AddRefineCount(const UItem_Equip* equip) {
  if (equip == nullptr || m_tdata == nullptr) return;
  for (const TShopConditionData* row : m_tdata->GetShopConditionCondType(EShopCondType::RefineCount)) {
    if (GetBuyCnt(row->m_ShopIdx) > 0 || !IsEquipThreshold(row, equip)) continue;
    UTimeDealInfo* deal = GetTimeDeal(row->m_ShopIdx);
    // Refines count only between windows. Deals without a record need nothing here, as
    // GetRefineCount uses the overall count for them.
    if (deal == nullptr || deal->IsActive(*this) || deal->IsWaiting(*this) || deal->IsExpired(*this)) continue;
    if (deal->UseRefineCount(m_tdata)) deal->Values = deal->GetValuesWithRefineAdd(m_tdata, 1);
  }
}

// The marks are not removed one by one on an answer. They are all dropped once no time-deal
// request is out, so a refused start cannot block its track for good. Without the hook that
// reports requests, they are dropped at every check.
void UserInfo::RefreshStartingDeals() {
  if (!(m_hooks.IsTimeDealSending && m_hooks.IsTimeDealSending())) m_StartingDeals.clear();
}

bool UserInfo::IsTrackStarting(EShopCondTrack track) {
  RefreshStartingDeals();
  return std::any_of(m_StartingDeals.begin(), m_StartingDeals.end(), [&](const auto& m) { return m.second == track; });
}

bool UserInfo::IsDealStarting(int32_t shopIdx) {
  RefreshStartingDeals();
  return m_StartingDeals.contains(shopIdx);
}

bool UserInfo::IsTrackActive(EShopCondTrack track) { return IsTrackStarting(track) || GetTrackActiveDeal(track) != nullptr; }

// Returns the first record on sale on the track. The pointer belongs to the package list and is
// valid only while that list keeps the record.
const UTimeDealInfo* UserInfo::GetTrackActiveDeal(EShopCondTrack track) const {
  for (const auto& record : DIC_TimeDealPackages.All()) {
    const TShopConditionData* row = record->ConditionData(m_tdata);
    if (row != nullptr && row->m_Track == track && record->IsActive(*this)) return record.get();
  }
  return nullptr;
}

const TShopConditionData* UserInfo::GetTrackWaitingBest(EShopCondTrack track) const {
  if (m_tdata == nullptr) return nullptr;
  const TShopConditionData* best = nullptr;
  for (const auto& record : DIC_TimeDealPackages.All()) {
    const TShopConditionData* row = record->ConditionData(m_tdata);
    // The purchase and the common condition are tested again because either may have changed since
    // the deal was parked. The row's two own conditions are not, as they were met at that time.
    if (row == nullptr || row->m_Track != track || !record->IsWaiting(*this) || GetBuyCnt(row->m_ShopIdx) > 0 ||
        !CheckShopCommonCondition(row))
      continue;
    if (best == nullptr || row->IsHigherThan(*m_tdata, best)) best = row;
  }
  return best;
}

// --- Equipment cycle -------------------------------------------------------------------------------

const TShopConditionData* UserInfo::GetEquipCycleTarget() const {
  if (m_tdata == nullptr) return nullptr;
  const TShopConditionData* best = nullptr;
  int bestOrder = 0;
  for (const TShopConditionData* row : m_tdata->GetShopConditionGroup(EShopCondGroup::Equip)) {
    if (GetBuyCnt(row->m_ShopIdx) > 0) continue;
    const int order = row->GetTrackOrder(*m_tdata);
    if (best == nullptr || bestOrder > order) {
      best = row;
      bestOrder = order;
    }
  }
  return best;
}

// The latest start among the equipment records is the point the cycle is counted from; 0 means no
// window was ever recorded.
int64_t UserInfo::GetEquipCycleAnchor() const {
  int64_t anchor = 0;
  if (const auto* list = GetTimeDeals(EShopCondGroup::Equip))
    for (const UTimeDealInfo* deal : *list) anchor = std::max(anchor, deal->Stime);
  return anchor;
}

void UserInfo::CheckEquipCycle() {
  const int64_t sell = GetTimeDealConfigTime("EQUIPPKG_SELL_MIN");
  const int64_t cycle = sell + GetTimeDealConfigTime("EQUIPPKG_REST_MIN");
  const TShopConditionData* target = GetEquipCycleTarget();
  // The test on cycle also guards the division below, since a negative rest time could bring the
  // sum to 0.
  if (!IsTimeDealEnable(EShopCondGroup::Equip) || target == nullptr || sell <= 0 || cycle <= 0) return;
  const int64_t now = ServerTimeMs();
  const int64_t anchor = GetEquipCycleAnchor();
  int64_t window = now;
  if (anchor > 0) {
    // Whole division finds the start of the current cycle. With a sale of 60 and a rest of 30
    // minutes, an anchor at 0 and now at 200, 200 / 90 * 90 = 180, and 200 < 240 is within the
    // sale. At 250 the start is still 180, so it is the rest and nothing is sent. Starts stay on
    // this grid however late the player returns.
    window = anchor + (now - anchor) / cycle * cycle;
  } else {
    const auto it = Stages.find(EContentType::Stage_Normal);
    const int cleared = it != Stages.end() && it->second ? it->second->GetClearStageNo() : 0;
    // Without an anchor the first window opens right now, but only if EQUIPPKG_START_STAGE itself
    // is cleared.
    if (cleared <= EQUIPPKG_START_STAGE - 1) return;
  }
  if (now < window + sell) SelectEquipCycle(target, window, sell);
}

void UserInfo::SelectEquipCycle(const TShopConditionData* target, int64_t windowStart, int64_t sellMs) {
  if (target == nullptr || !m_hooks.SendTimeDealInfo) return;
  // The mark stands only while a time-deal request is out: once every answer has been handled
  // (a refusal calls nothing back) the window is tried again.
  if (m_EquipCycleSending && !(m_hooks.IsTimeDealSending && m_hooks.IsTimeDealSending())) m_EquipCycleSending = false;
  if (m_EquipCycleSending) return;
  const UTimeDealInfo* deal = GetTimeDeal(target->m_ShopIdx);
  // This window was already recorded for the package, so repeated checks send nothing. After a
  // purchase the next package has another start time and can use what is left of the same window.
  if (deal != nullptr && deal->Stime == windowStart) return;
  const std::vector<int32_t> values = deal != nullptr ? deal->Values : std::vector<int32_t>{};
  // When the common condition fails, a window of zero length is sent. It opens no sale but records
  // the start, so the test above holds back further requests for this window.
  const int64_t end = CheckShopCommonCondition(target) ? windowStart + sellMs : windowStart;
  // Set before the send, because an answer handled inside the call would clear the mark first and
  // then leave it standing. The callback holds this player, who must still exist when the answer
  // comes.
  m_EquipCycleSending = true;
  m_hooks.SendTimeDealInfo(target->m_ShopIdx, windowStart, end, values, [this](int) { m_EquipCycleSending = false; });
}

void UserInfo::StartEquipCycle() {
  if (!IsTimeDealEnable(EShopCondGroup::Equip)) return;
  // With an anchor the normal cycle applies. Without one the first window starts now and skips the
  // cleared-stage test of CheckEquipCycle, since this is called when the stage is entered and it
  // need not be cleared yet.
  if (GetEquipCycleAnchor() > 0) {
    CheckEquipCycle();
    return;
  }
  const int64_t sell = GetTimeDealConfigTime("EQUIPPKG_SELL_MIN");
  if (const TShopConditionData* target = GetEquipCycleTarget(); target != nullptr && sell > 0)
    SelectEquipCycle(target, ServerTimeMs(), sell);
}

void UserInfo::CheckEquipCycleOnStageStart(const TStageInfoData* stage) {
  if (stage != nullptr && stage->Content == EContentType::Stage_Normal && stage->StageNo == EQUIPPKG_START_STAGE)
    StartEquipCycle();
}

// --- Cash package ----------------------------------------------------------------------------------

const TShopInfoData* UserInfo::GetCashPackageTarget() const {
  // The chain is sold in order: the target is its first row not bought yet, and null once the
  // whole chain is bought.
  for (const TShopInfoData* row : ChainFrom(m_tdata, kCashPackageHead))
    if (GetBuyCnt(row->m_Idx) <= 0) return row;
  return nullptr;
}

bool UserInfo::IsCashPackageInWindow() const {
  const int64_t now = ServerTimeMs();
  // The window of any row in the chain counts, not just the target's, so after one purchase the
  // next package stays on offer for the remaining time.
  for (const TShopInfoData* row : ChainFrom(m_tdata, kCashPackageHead))
    if (const UTimeDealInfo* deal = GetTimeDeal(row->m_Idx); deal != nullptr && deal->Etime > now) return true;
  return false;
}

bool UserInfo::IsCashPackageActive() const {
  const bool on = m_hooks.GetConfigValueInt && m_hooks.GetConfigValueInt("GEMPKG_ENABLE") > 0;
  return on && GetCashPackageTarget() != nullptr && IsCashPackageInWindow();
}

int64_t UserInfo::GetCashPackageEndTime() const {
  int64_t end = 0;
  for (const TShopInfoData* row : ChainFrom(m_tdata, kCashPackageHead))
    if (const UTimeDealInfo* deal = GetTimeDeal(row->m_Idx)) end = std::max(end, deal->Etime);
  return end;
}

int32_t UserInfo::GetTimeDealGemProb() const {
  return m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt("GEMPKG_PROB") : 0;
}

// Opens a sale window for the target and calls show from the answer, so the display does not come
// up before the server has accepted the window. Nothing is shown when there is no target, no sale
// time or no request hook.
void UserInfo::OpenCashPackage(std::function<void()> show) {
  const TShopInfoData* target = GetCashPackageTarget();
  const int64_t length = GetTimeDealConfigTime("GEMPKG_SELL_MIN");
  if (target == nullptr || length <= 0 || !m_hooks.SendTimeDealInfo) return;
  const int64_t now = ServerTimeMs();
  m_hooks.SendTimeDealInfo(target->m_Idx, now, now + length, {}, [show = std::move(show)](int) {
    if (show) show();
  });
}

void UserInfo::CheckCashPackageOnShopClose(std::function<void()> show) {
  if (!(m_hooks.GetConfigValueInt && m_hooks.GetConfigValueInt("GEMPKG_ENABLE") > 0) || GetCashPackageTarget() == nullptr)
    return;
  const int roll = m_hooks.RandomRange ? m_hooks.RandomRange(0, 100) : 0;
  // At a chance of 30, rolls 0 to 29 go on and 30 or more stop. A chance of 0 stops at a roll of 0
  // too.
  if (roll >= GetTimeDealGemProb()) return;
  // A window still running is simply shown again; opening another one would move its end.
  if (!IsCashPackageInWindow())
    OpenCashPackage(std::move(show));
  else if (show)
    show();
}

void UserInfo::CheckCashPackageOnSevenDayClose(int32_t day, std::function<void()> show) {
  if (day < GEMPKG_FIRST_OPEN_DAY || !(m_hooks.GetConfigValueInt && m_hooks.GetConfigValueInt("GEMPKG_ENABLE") > 0) ||
      IsCashPackageFirstOpenUsed() || GetCashPackageTarget() == nullptr)
    return;
  OpenCashPackage([this, show = std::move(show)] {
    // The one-time opening is marked as used only when the answer arrives, so a request that fails
    // leaves it for a later close. There is no roll here, unlike on closing the shop.
    SetCashPackageFirstOpenUsed();
    if (show) show();
  });
}

// --- Device marks ----------------------------------------------------------------------------------

namespace {

// Without a store each mark reads as 0, not set, and StoreInt drops the write.
int32_t StoredInt(engine::Settings* store, const std::string& key) { return store != nullptr ? store->GetInt(key, 0) : 0; }

void StoreInt(engine::Settings* store, const std::string& key, int32_t value) {
  if (store == nullptr) return;
  store->SetInt(key, value);
  // Written out at once, so the mark is not lost if the app is closed soon after.
  store->Flush();
}

}  // namespace

bool UserInfo::IsCashPackageFirstOpenUsed() const {
  return StoredInt(m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr, LocalKey(kGemFirstOpenKey)) > 0;
}

void UserInfo::SetCashPackageFirstOpenUsed() {
  StoreInt(m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr, LocalKey(kGemFirstOpenKey), 1);
}

std::string UserInfo::GetTimeDealSeenKey(int32_t shopIdx) const { return LocalKey(fmt::format("{}{}", kSeenKey, shopIdx)); }

// Tells whether an active deal still deserves the new mark. Rows whose sale counts from first
// sight ask the record itself; the others compare the window's start with the one stored on the
// device.
bool UserInfo::IsNewTimeDeal(const UTimeDealInfo* deal) const {
  if (deal == nullptr || !deal->IsActive(*this)) return false;
  const TShopConditionData* row = deal->ConditionData(m_tdata);
  if (row != nullptr && row->m_FromSeen == 1 && row->m_UnseenMaxMin > 0) return deal->IsUnseen(*this);
  engine::Settings* store = m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr;
  const std::string seen = store != nullptr ? store->GetString(GetTimeDealSeenKey(deal->ShopIdx)) : std::string{};
  return seen != std::to_string(deal->Stime);
}

bool UserInfo::HasNewTimeDeal(const std::vector<EShopCondGroup>& groups) const {
  for (EShopCondGroup group : groups)
    if (const auto* list = GetTimeDeals(group))
      for (const UTimeDealInfo* deal : *list)
        if (IsNewTimeDeal(deal)) return true;
  return false;
}

void UserInfo::SetTimeDealSeen(const UTimeDealInfo* deal) {
  engine::Settings* store = m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr;
  if (deal == nullptr || store == nullptr) return;
  // Stores the start time, not a plain flag, so a later window of the same deal is new again: with
  // 1000 stored, a window starting at 2000 no longer matches.
  store->SetString(GetTimeDealSeenKey(deal->ShopIdx), std::to_string(deal->Stime));
  store->Flush();
}

bool UserInfo::IsTimeDealDefer() const {
  return StoredInt(m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr, LocalKey(kDeferKey)) > 0;
}

void UserInfo::SetTimeDealDefer(bool on) {
  StoreInt(m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr, LocalKey(kDeferKey), on ? 1 : 0);
}

bool UserInfo::IsTimeDealEquipFirstPopup() const {
  const bool done = StoredInt(m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr, LocalKey(kEquipFirstKey)) > 0;
  // The popup is due while the mark is unset and an equipment deal is on sale, so it is not used
  // up at a time when there is nothing to show.
  return !done && IsTimeDealGroupActive(EShopCondGroup::Equip);
}

void UserInfo::SetTimeDealEquipFirstDone() {
  engine::Settings* store = m_hooks.StoredSettings ? m_hooks.StoredSettings() : nullptr;
  // Writes only when the mark is not set yet, which spares a flush on each further call.
  if (StoredInt(store, LocalKey(kEquipFirstKey)) <= 0) StoreInt(store, LocalKey(kEquipFirstKey), 1);
}

bool UserInfo::IsTimeDealGroupActive(EShopCondGroup group) const {
  if (const auto* list = GetTimeDeals(group))
    for (const UTimeDealInfo* deal : *list)
      if (deal->IsActive(*this)) return true;
  return false;
}

bool UserInfo::IsTimeDealBtnActive(EContentType content) const {
  switch (content) {
    case EContentType::LimitPackage:
      // One button stands for four groups, so it stays on while a deal of any of them is on sale.
      return IsTimeDealGroupActive(EShopCondGroup::Limited) || IsTimeDealGroupActive(EShopCondGroup::Refine) ||
             IsTimeDealGroupActive(EShopCondGroup::RefineSpecial) || IsTimeDealGroupActive(EShopCondGroup::Break);
    case EContentType::EquipPackage: return IsTimeDealGroupActive(EShopCondGroup::Equip);
    // The cash package is not a condition group; its state comes from the config switch, the chain
    // and its windows.
    case EContentType::CashPackage: return IsCashPackageActive();
    default: return false;
  }
}
