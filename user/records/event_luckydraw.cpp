/*
 * Keeps one lucky draw's event record: text fields from the server become settings and ceiling
 * state, and the rest answers questions from those. Shop lists are looked up afresh in the tables
 * through the owner on each call, and the first draw-shop row supplies the draw group, the ceiling
 * count and the ceiling's group. The Check methods return a result code and change nothing. State
 * changes only in the READ_RES methods and InfoCheck, so a draw answer must go through
 * READ_RES_LUCKYDRAW_CEIL_STATE before the next CheckGacha or CheckCeil can reflect it. The static
 * methods at the end work over a whole event list to build tabs.
 */
#include "user/records/event_luckydraw.h"

#include <algorithm>
#include <array>

#include "engine/core/log.h"
#include "tables/game_value_luckydraw.h"
#include "tables/item_tables.h"
#include "tables/shop_buy_rule.h"
#include "tables/shop_tables.h"
#include "tables/stage_tables.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "user/game_value_user_lookups.h"
#include "user/records/u_mission.h"
#include "user/records/u_record_owner.h"

namespace {

// Must cover the highest position InfoCheck reads, f[13]; a new field needs both changed together.
constexpr std::size_t kInfoFields = 14;
constexpr std::size_t kUserFields = 3;

// Narrows to 32 bits, so PassEUID, a 64-bit identity, is read without it.
int32_t Field32(const std::string& f) { return static_cast<int32_t>(EventFieldInt(f)); }

}  // namespace

// The table is ordered by server status, starting at 1: status 1 gives kOk, 5 gives kCeilWaiting
// and 8 gives kCeilNotMet. A status outside 1 to 8, such as 0 or 9, becomes kInvalid, so an
// unknown answer never passes as success.
int32_t REQ_LUCKYDRAW_RESULT_CODE_MAKER(int64_t status, int32_t requestError) {
  if (requestError != 0) return requestError;
  static constexpr std::array<int32_t, 8> kCodes{
      luckydraw_code::kOk,          luckydraw_code::kNotRunning, luckydraw_code::kNotActive,
      luckydraw_code::kInvalid,     luckydraw_code::kCeilWaiting, luckydraw_code::kPriceShort,
      luckydraw_code::kNeedPick,    luckydraw_code::kCeilNotMet};
  if (status < 1 || status > static_cast<int64_t>(kCodes.size())) return luckydraw_code::kInvalid;
  return kCodes[static_cast<std::size_t>(status - 1)];
}

// When the base read fails, InfoCheck is not reached and the draw's own fields keep their earlier
// values.
bool Event_LuckyDraw::READ_RES_EVENT_DATA(const MsgPackNode& entry) {
  if (!SEvent_Base::READ_RES_EVENT_DATA(entry)) return false;
  InfoCheck();
  return true;
}

// Fields are taken by position, so the order here is the format of the text. Items always ends up
// with exactly two entries, replacing the earlier pair.
void Event_LuckyDraw::InfoCheck() {
  const std::vector<std::string> f = SplitEventFields(Info, kInfoFields);
  DayMission = EnumParse<EMissionMode>(f[0]);
  GachaMission = EnumParse<EMissionMode>(f[1]);
  LuckShop = Field32(f[2]);
  ChangeShop = Field32(f[3]);
  GachaShop = Field32(f[4]);
  Items = {Field32(f[5]), Field32(f[6])};
  CeilPick = Field32(f[7]);
  PassEUID = EventFieldInt(f[8]);
  Target = Field32(f[9]);
  OpenLV = Field32(f[10]);
  OpenStage = Field32(f[11]);
  Rule = EnumParse<ERule>(f[12]);
  Kind = Field32(f[13]);
}

// The three positions mirror WRITE_USER_EVENT_DATA, so both must change together. A missing text
// returns false before any of the ceiling state is touched.
bool Event_LuckyDraw::READ_RES_USER_EVENT_DATA(const MsgPackNode& entry) {
  std::string text;
  if (!entry.ReadItem(1, text, "EVENTUSERINFO")) return false;
  const std::vector<std::string> f = SplitEventFields(text, kUserFields);
  CeilCnt = Field32(f[0]);
  CeilPickIdx = Field32(f[1]);
  IsCeilReady = EventFieldBool(f[2]);
  return true;
}

// Without an owner there is nobody to hold back, so the draw counts as open. The level gate comes
// first, then the stage gate, which is skipped when OpenStage is 0 or no table row is found for
// it.
bool Event_LuckyDraw::IsActive() const {
  if (m_Owner == nullptr) return true;
  if (m_Owner->GetUserLV() < OpenLV) return false;
  const ToolData* td = m_Owner->GetToolData();
  if (OpenStage > 0 && td != nullptr) {
    const TStageInfoData* stage = td->Get_TStageInfo(OpenStage);
    // OpenStage is tried as a stage index first and, failing that, as the number of a normal
    // stage. With StageNo 4, a player whose next stage is 5 has cleared 4 and passes; one whose
    // next stage is 4 has cleared 3 and is refused.
    if (stage == nullptr) stage = td->Get_TStageInfo(EContentType::Stage_Normal, OpenStage);
    // The stage to play next lies past the last one cleared.
    if (stage != nullptr && m_Owner->GetPlayStageNo(stage->Content) - 1 < stage->StageNo) return false;
  }
  return true;
}

bool Event_LuckyDraw::IsMissionReady(EMissionMode mode) const {
  return mode != EMissionMode::None && m_Owner != nullptr && m_Owner->HasReadyEventMission(EUID, mode);
}

bool Event_LuckyDraw::HasOpenGood(const std::vector<const TShopInfoData*>& rows, bool adverts) const {
  if (m_Owner == nullptr) return false;
  return std::any_of(rows.begin(), rows.end(), [&](const TShopInfoData* row) {
    if (row == nullptr) return false;
    // An advert price counts as free only when the caller asks for it, which is how the lucky shop
    // and the exchange differ.
    const bool free = row->m_Price.Type == EPriceType::None || (adverts && row->m_Price.Type == EPriceType::ADs);
    const shop_buy_rule::Record rec{m_Owner->GetBuyCnt(row->m_Idx), m_Owner->GetBuyTime(row->m_Idx)};
    // The sold-out test gets the buy count together with the last buy time, the server time and
    // the reset time, not the count alone.
    return free && !shop_buy_rule::IsMaxBuy(row, rec, m_Owner->ServerTimeMs(), m_Owner->ServerResetMs());
  });
}

// IsPlay comes first, so an event that is not running skips the mission and shop lookups. The
// level and stage gates are not part of this answer; GetTabList asks IsActive separately.
bool Event_LuckyDraw::IsAlram() const {
  return IsPlay() && (IsDayMissionAlram() || IsGachaMissionAlram() || IsCeilReady || IsLuckyShopAlram());
}

// Predecessors and successors count only if they are in the given list, so a step whose
// predecessor is absent starts its chain. For a chain 1, 2, 3 with only 1 ended, 1 is hidden
// because it has a successor, 2 is shown, and 3 is hidden because 2 has not ended. Once all have
// ended, only 3 is shown, having no successor.
std::vector<UMission*> Event_LuckyDraw::GetDayMissionList(std::vector<UMission*> dayMissions, const ToolData& td) {
  const auto find = [&](int idx) -> const UMission* {
    if (idx <= 0) return nullptr;
    const auto it = std::find_if(dayMissions.begin(), dayMissions.end(), [&](const UMission* m) { return m != nullptr && m->Idx == idx; });
    return it != dayMissions.end() ? *it : nullptr;
  };
  std::vector<UMission*> shown;
  for (UMission* m : dayMissions) {
    if (m == nullptr) continue;
    const UMission* before = find(td.Get_BeforMissionIdx(m->Idx));
    const TMissionInfoData* row = m->TData();
    const bool hasNext = row != nullptr && find(row->m_Next) != nullptr;
    if ((before == nullptr || before->IsEnd()) && (!m->IsEnd() || !hasNext)) shown.push_back(m);
  }
  GameValue::MissionListSort(shown);
  return shown;
}

int64_t Event_LuckyDraw::GetRemainingTime() const { return std::max<int64_t>(ETime - Now(), 0); }

std::vector<const TShopInfoData*> Event_LuckyDraw::GetShopItems(EShopGroupType group, int32_t groupValue) const {
  std::vector<const TShopInfoData*> out;
  const ToolData* td = m_Owner != nullptr ? m_Owner->GetToolData() : nullptr;
  if (td == nullptr) return out;
  for (const TShopInfoData* row : td->GetShopGroupInfos(group))
    if (row != nullptr && row->m_GroupValue == groupValue) out.push_back(row);
  // This order decides more than display: GetGachaGroup, GetCeilMax and GetCeilGroup all take the
  // front row. Changing the sorting of the draw shop can therefore change which group and ceiling
  // apply.
  std::stable_sort(out.begin(), out.end(), [](const TShopInfoData* a, const TShopInfoData* b) {
    return a->m_SortingOrder != b->m_SortingOrder ? a->m_SortingOrder < b->m_SortingOrder : a->m_Idx < b->m_Idx;
  });
  return out;
}

std::vector<const TShopInfoData*> Event_LuckyDraw::GetLuckShopItems() const {
  return GetShopItems(EShopGroupType::LuckyDraw_Coin, LuckShop);
}
std::vector<const TShopInfoData*> Event_LuckyDraw::GetChangeShopItems() const {
  return GetShopItems(EShopGroupType::LuckyDraw_Exchange, ChangeShop);
}
std::vector<const TShopInfoData*> Event_LuckyDraw::GetGachaShopItems() const {
  return GetShopItems(EShopGroupType::LuckyDraw_Gacha, GachaShop);
}

// The front row's reward index is the key of the draw group. A non-null result also proves that
// the owner and its tool data exist, which GetPickupPos and GetRewardPos rely on when they use
// them unchecked.
const TGachaGroupData* Event_LuckyDraw::GetGachaGroup() const {
  const std::vector<const TShopInfoData*> rows = GetGachaShopItems();
  if (rows.empty() || m_Owner == nullptr || m_Owner->GetToolData() == nullptr) return nullptr;
  return m_Owner->GetToolData()->Get_TGachaGroup(rows.front()->Reward.Idx);
}

std::vector<RewardInfo> Event_LuckyDraw::GetItemList() const {
  std::vector<RewardInfo> out;
  if (const TGachaGroupData* g = GetGachaGroup())
    for (const TGachaData* d : g->m_Datas) out.push_back(d->m_Info);
  return out;
}

int Event_LuckyDraw::GetPickupPos() const {
  const TGachaGroupData* g = GetGachaGroup();
  if (g == nullptr) return -1;
  const ToolData* td = m_Owner->GetToolData();
  for (std::size_t i = 0; i < g->m_Datas.size(); ++i) {
    const RewardInfo& r = g->m_Datas[i]->m_Info;
    if (r.Type != ERewardType::Item) continue;
    const TItemInfoData* item = td->Get_TItemInfo(r.Idx);
    if (item != nullptr && item->Type == EItemType::Select) return static_cast<int>(i);
  }
  return -1;
}

// Two items count as the pickup: the choice box itself, and the player's picked reward. The picked
// one counts only if the draw group does not list it as a prize of its own, since it then has its
// own slot.
bool Event_LuckyDraw::IsPickup(const RewardInfo& rew) const {
  const int pos = GetPickupPos();
  if (rew.Type != ERewardType::Item || pos < 0) return false;
  // A pickup position of 0 or more means the group was found, so it needs no null check here.
  const TGachaGroupData* g = GetGachaGroup();
  if (rew.Idx == g->m_Datas[static_cast<std::size_t>(pos)]->m_Info.Idx) return true;
  if (CeilPickIdx <= 0 || rew.Idx != CeilPickIdx) return false;
  return std::none_of(g->m_Datas.begin(), g->m_Datas.end(), [&](const TGachaData* d) { return d->m_Info.Idx == rew.Idx; });
}

// A picked reward that is not in the group is mapped to the choice box's slot, so it still has a
// place to be shown. Other rewards are left to the group's own search.
int Event_LuckyDraw::GetRewardPos(const RewardInfo& rew) const {
  const TGachaGroupData* g = GetGachaGroup();
  if (g == nullptr) return -1;
  if (IsPickup(rew)) return GetPickupPos();
  return g->GetPos(*m_Owner->GetToolData(), rew);
}

int32_t Event_LuckyDraw::GetCeilMax() const {
  const std::vector<const TShopInfoData*> rows = GetGachaShopItems();
  return rows.empty() ? 0 : rows.front()->m_Values[0];
}

// Held at 0 when the count passes the maximum: with a maximum of 100, a count of 30 leaves 70 and
// a count of 105 leaves 0. Without a draw-shop row the maximum is 0, and so is the result.
int32_t Event_LuckyDraw::GetCeilRemain() const { return std::max(GetCeilMax() - CeilCnt, 0); }

int32_t Event_LuckyDraw::GetCeilGroup() const {
  const std::vector<const TShopInfoData*> rows = GetGachaShopItems();
  return rows.empty() ? 0 : rows.front()->m_Values[1];
}

std::vector<RewardInfo> Event_LuckyDraw::GetCeilPickList() const {
  std::vector<RewardInfo> out;
  const ToolData* td = m_Owner != nullptr ? m_Owner->GetToolData() : nullptr;
  if (CeilPick <= 0 || td == nullptr) return out;
  if (const TGachaGroupData* g = td->Get_TGachaGroup(CeilPick))
    for (const TGachaData* d : g->m_Datas) out.push_back(d->m_Info);
  return out;
}

// With a pick list, the reward is the listed one matching CeilPickIdx, and there is none if
// nothing matches. Without a pick list, it is the first entry of the ceiling's group.
std::optional<RewardInfo> Event_LuckyDraw::GetCeilReward() const {
  if (CeilPick > 0) {
    for (const RewardInfo& r : GetCeilPickList())
      if (r.Idx == CeilPickIdx) return r;
    return std::nullopt;
  }
  const ToolData* td = m_Owner != nullptr ? m_Owner->GetToolData() : nullptr;
  const TGachaGroupData* g = td != nullptr ? td->Get_TGachaGroup(GetCeilGroup()) : nullptr;
  if (g == nullptr || g->m_Datas.empty()) return std::nullopt;
  return g->m_Datas.front()->m_Info;
}

// The first refusal wins, so the order decides which code the player sees: a missing pick is
// reported before a waiting ceiling reward, and both before a short price.
int32_t Event_LuckyDraw::CheckGacha(const TShopInfoData* entry) const {
  if (!IsPlay()) return luckydraw_code::kNotRunning;
  if (!IsActive()) return luckydraw_code::kNotActive;
  if (entry == nullptr || entry->m_Group != EShopGroupType::LuckyDraw_Gacha || entry->m_GroupValue != GachaShop)
    return luckydraw_code::kInvalid;
  if (IsNeedCeilPick()) return luckydraw_code::kNeedPick;
  if (IsCeilReady) return luckydraw_code::kCeilWaiting;
  // Only item prices are compared with what the player holds; a row with another price type passes
  // this step.
  if (entry->m_Price.Type == EPriceType::Item && m_Owner != nullptr &&
      m_Owner->GetItemCnt(entry->m_Price.Value) < entry->m_Price.Cnt)
    return luckydraw_code::kPriceShort;
  return luckydraw_code::kOk;
}

// With CeilPick at 0 the list is empty, so every item is refused as invalid.
int32_t Event_LuckyDraw::CheckPick(int32_t itemIdx) const {
  if (!IsPlay()) return luckydraw_code::kNotRunning;
  const std::vector<RewardInfo> list = GetCeilPickList();
  if (std::none_of(list.begin(), list.end(), [&](const RewardInfo& r) { return r.Idx == itemIdx; }))
    return luckydraw_code::kInvalid;
  // Once the ceiling is ready, an existing pick is locked, but choosing the same item again is
  // accepted. A first pick is still allowed then, because CheckCeil demands one before the reward
  // can be received.
  if (CeilPickIdx > 0 && CeilPickIdx != itemIdx && IsCeilReady) return luckydraw_code::kCeilWaiting;
  return luckydraw_code::kOk;
}

int32_t Event_LuckyDraw::CheckCeil() const {
  if (!IsPlay()) return luckydraw_code::kNotRunning;
  if (!IsCeilReady) return luckydraw_code::kCeilNotMet;
  if (IsNeedCeilPick()) return luckydraw_code::kNeedPick;
  return luckydraw_code::kOk;
}

// For a row that gives 10, receiving 10 returns {true, 0} and receiving 7 returns {false, 7}. A
// negative count is booked as 0 single draws.
Event_LuckyDraw::DrawBooking Event_LuckyDraw::PayGachaPlan(const TShopInfoData& entry, int32_t drawCnt) const {
  if (drawCnt >= entry.Reward.Cnt || GetGachaShopItems().empty()) return {true, 0};
  return {false, std::max(drawCnt, 0)};
}

bool Event_LuckyDraw::READ_RES_LUCKYDRAW_RECORD(const MsgPackNode& data) {
  constexpr std::string_view ctx = "LUCKYDRAWRECORD";
  const MsgPackNode list = data.Item(1);
  if (list.GetType() != MsgPackType::Array) {
    engine::Log::Warn("[User] {}: no winners list", ctx);
    return false;
  }
  // Winners are gathered aside and moved in only after all have been read, so one malformed entry
  // leaves Records unchanged. An empty array is valid and clears the list.
  std::vector<RecordData> read;
  for (const MsgPackNode& w : list.AsArray()) {
    RecordData r;
    // The answer carries only an item index and a count, so the reward type is set here.
    r.Reward.Type = ERewardType::Item;
    if (!w.ReadItem(0, r.NickName, ctx) || !w.ReadItem(1, r.LV, ctx) || !w.ReadItem(2, r.DrawCnt, ctx) ||
        !w.ReadItem(3, r.Time, ctx) || !w.ReadItem(4, r.Reward.Idx, ctx) || !w.ReadItem(5, r.Reward.Cnt, ctx))
      return false;
    read.push_back(std::move(r));
  }
  Records = std::move(read);
  return true;
}

// A shorter answer carries no ceiling part and leaves the count and the flag as they are.
void Event_LuckyDraw::READ_RES_LUCKYDRAW_CEIL_STATE(const MsgPackNode& data) {
  if (data.Length() <= 2) return;
  CeilCnt = static_cast<int32_t>(data.Item(1).AsInteger());
  IsCeilReady = EventFieldBool(data.Item(2).AsString());
}

std::vector<const Event_LuckyDraw*> Event_LuckyDraw::GetTabList(const std::vector<const SEvent_Base*>& events) {
  std::vector<const Event_LuckyDraw*> out;
  // The cast also yields null for a null entry or another kind of event, so the list may be mixed.
  for (const SEvent_Base* e : events)
    if (const auto* d = dynamic_cast<const Event_LuckyDraw*>(e); d != nullptr && d->IsPlay() && d->IsActive())
      out.push_back(d);
  std::stable_sort(out.begin(), out.end(), [](const Event_LuckyDraw* a, const Event_LuckyDraw* b) {
    if (a->STime != b->STime) return a->STime < b->STime;
    if (a->Kind != b->Kind) return a->Kind < b->Kind;
    return a->EUID < b->EUID;
  });
  return out;
}

int32_t Event_LuckyDraw::GetExchangePriceItem(const std::vector<const TShopInfoData*>& rows, int32_t value) {
  for (const TShopInfoData* r : rows)
    if (r != nullptr && r->m_GroupValue == value && r->m_Price.Type == EPriceType::Item) return r->m_Price.Value;
  return 0;
}

// Values are handled in ascending order, each once, so both the running and the ended group come
// out ascending. A value with neither a running draw nor held currency gets no tab.
std::vector<int32_t> Event_LuckyDraw::GetExchangeTabs(const std::vector<const SEvent_Base*>& events,
                                                      const std::vector<const TShopInfoData*>& rows,
                                                      const URecordOwner& owner) {
  std::vector<int32_t> values;
  for (const TShopInfoData* r : rows)
    if (r != nullptr && r->m_GroupValue > 0) values.push_back(r->m_GroupValue);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<int32_t> front;
  std::vector<int32_t> back;
  bool skinPass = false;
  for (const int32_t v : values) {
    const int32_t price = GetExchangePriceItem(rows, v);
    // A price of 0 means no item-priced row was found for the value, which counts as holding
    // nothing.
    const bool owned = price > 0 && owner.GetItemCnt(price) > 0;
    // The skin pass value follows its own rule instead of a draw's: the cleared normal stage must
    // open it, and the player must hold its currency or a skin pass event must be running. It is
    // only noted here, because its place in the result is not its sorted place.
    if (v == GameValue::LUCKYDRAW_EXCHANGE_SKINPASS) {
      const bool passRuns = std::any_of(events.begin(), events.end(), [](const SEvent_Base* e) {
        return e != nullptr && e->Type == EventType::SeasonPass && e->IsPlay() && e->UIKey == GameValue::SKIN_PASS_UIKEY;
      });
      const int cleared = owner.GetPlayStageNo(EContentType::Stage_Normal) - 1;
      skinPass = GameValue::IsSkinPassOpen(cleared) && (owned || passRuns);
      continue;
    }
    const Event_LuckyDraw* running = nullptr;
    const Event_LuckyDraw* latest = nullptr;
    for (const SEvent_Base* e : events) {
      const auto* d = dynamic_cast<const Event_LuckyDraw*>(e);
      if (d == nullptr || d->ChangeShop != v) continue;
      if (running == nullptr && d->IsPlay()) running = d;
      if (latest == nullptr || d->ETime > latest->ETime) latest = d;
    }
    // A running draw takes precedence over one that ends later, so its own level and stage gates
    // decide. With none running, the draw with the greatest end time decides; a value without a
    // draw has no gate.
    if (running != nullptr) latest = running;
    if (latest != nullptr && !latest->IsActive()) continue;
    if (running != nullptr)
      front.push_back(v);
    else if (owned)
      back.push_back(v);
  }
  // Say 3 is running, the currencies of 1 and 5 are held and the skin pass is open: front is 3,
  // back becomes 100, 1, 5, and the result is 3, 100, 1, 5.
  if (skinPass) back.insert(back.begin(), GameValue::LUCKYDRAW_EXCHANGE_SKINPASS);
  front.insert(front.end(), back.begin(), back.end());
  return front;
}
