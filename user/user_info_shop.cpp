// Shield, shop buy records and time-deal records of the player state, with their answer readers.
// A reader keeps a record's previous value for a field that is missing or mistyped, logs it and
// reports the failure; an element that names no record at all is skipped.
#include "user/user_info.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include <fmt/format.h>

#include "tables/tool_data.h"
#include "engine/core/log.h"

namespace {

// Holds the shield, the shop's buy records and product ids, and the time deals: answer readers
// fill them, queries read them, and the buy methods turn a tap into a request. A buy goes from
// BuyItem, through StartADProc for an advert row, to StartBuyProc, which checks the price and
// sends through a hook. Draws take a parallel path from BuyItem_Gacha to StartBuyProc_Gacha. Both
// paths share ShopBuySending, so they have one shop request out at a time. Buy is the separate
// step that books a purchase on the records. Hooks are optional and tested before they are called.
bool RequireArrayNode(const MsgPackNode& res, std::string_view context) {
  if (res.GetType() == MsgPackType::Array) return true;
  engine::Log::Warn("[User] {}: expected an array, got {}", context, EnumToName(res.GetType()));
  return false;
}

}  // namespace

// --- Shield ------------------------------------------------------------------------------------

bool UserInfo::IsShieldUpgradeAlram() const {
  if (m_tdata == nullptr || IsLockContent(EContentType::HQ_Shield_Upgrade)) return false;
  // With a maximum of 10, a shield at 9 is checked against the price of row 10, and one at 10
  // stops here.
  if (Shield.LV >= m_tdata->Get_MaxLV_Shield()) return false;
  const TShieldUpgradeData* next = m_tdata->Get_TShieldUpgrade(Shield.LV + 1);
  return next != nullptr && CheckPrice(next->Price);
}

bool UserInfo::IsShieldSkillAlram() const {
  if (m_tdata == nullptr || IsLockContent(EContentType::HQ_Shield_Upgrade)) return false;
  for (const TShieldSkillData* skill : m_tdata->Get_TShieldSkills())
    if (skill != nullptr && IsShieldSkillAlram(skill->Idx)) return true;
  return false;
}

// The content lock is not tested here; the overload without an index tests it once before its
// loop.
bool UserInfo::IsShieldSkillAlram(int32_t idx) const {
  const TShieldSkillData* skill = m_tdata ? m_tdata->Get_TShieldSkill(idx) : nullptr;
  if (skill == nullptr || !skill->IsOpen(Shield.LV)) return false;
  const int32_t lv = Shield.SkillLevelOrOne(idx);
  if (lv >= m_tdata->Get_MaxLV_ShieldSkill()) return false;
  const TShieldSkillUpgradeData* next = m_tdata->Get_TShieldSkillUpgrade(lv + 1);
  return next != nullptr && CheckPrice(next->Price);
}

void UserInfo::Shield_LVUP(std::function<void(int)> CB) {
  const int max = m_tdata ? m_tdata->Get_MaxLV_Shield() : 0;
  // Without tables max is 0, so a level of 0 or more stops here, before m_tdata is dereferenced
  // below. At the maximum a notice is shown and CB is not called.
  if (Shield.LV >= max) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_MAX_LEVEL);
    return;
  }
  const TShieldUpgradeData* next = m_tdata->Get_TShieldUpgrade(Shield.LV + 1);
  if (next == nullptr || !CheckPrice(next->Price)) {
    if (CB) CB(ERROR_SHIELD_LV_ITEM);
    return;
  }
  // The level does not change here: a shield at 4 asks for 5, and CB is handed on to the hook.
  if (m_hooks.SendShieldLvUp) m_hooks.SendShieldLvUp(Shield.LV + 1, std::move(CB));
}

void UserInfo::Shield_Skill_LVUP(int32_t idx, std::function<void(int)> CB) {
  const int32_t lv = Shield.GetSkillLv(idx);
  const int max = m_tdata ? m_tdata->Get_MaxLV_ShieldSkill() : 0;
  // As in Shield_LVUP, missing tables give a maximum of 0 and end the method before the row
  // look-up.
  if (lv >= max) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_MAX_LEVEL);
    return;
  }
  const TShieldSkillUpgradeData* next = m_tdata->Get_TShieldSkillUpgrade(lv + 1);
  if (next == nullptr || !CheckPrice(next->Price)) {
    if (CB) CB(ERROR_SHIELD_LV_ITEM);
    return;
  }
  if (m_hooks.SendShieldSkillLvUp) m_hooks.SendShieldSkillLvUp(idx, lv + 1, std::move(CB));
}

bool UserInfo::READ_RES_SHIELDINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "SHIELDINFO";
  if (!RequireArrayNode(res, ctx)) return false;
  // The fields are cleared before the read, so this copy is where a value that does not read is
  // restored from. An empty array is a valid answer and leaves level 0 without skills.
  const UShield before = Shield;
  Shield.LV = 0;
  Shield.SkillLv.clear();
  if (res.Length() == 0) return true;
  bool ok = true;
  if (!res.ReadItem(0, Shield.LV, ctx)) {
    Shield.LV = before.LV;
    ok = false;
  }
  for (std::size_t i = 1; i < res.Length(); ++i) {
    // The place in the array is the skill's index: [4,2,0] gives shield level 4, skill 1 at level
    // 2 and skill 2 at level 1, since a level below 1 is raised to 1.
    const auto skill = static_cast<int32_t>(i);
    int32_t lv = 0;
    if (!res.ReadItem(i, lv, ctx)) {
      // An unreadable level keeps what the skill had.
      if (auto it = before.SkillLv.find(skill); it != before.SkillLv.end()) Shield.SkillLv[skill] = it->second;
      ok = false;
      continue;
    }
    Shield.SkillLv[skill] = std::max(lv, 1);
  }
  return ok;
}

// --- Shop buy records --------------------------------------------------------------------------

int64_t UserInfo::ServerResetMs() const {
  constexpr int64_t kDay = 86'400'000;
  const int64_t offset = ServerResetTimeMs() % kDay;
  // The reset moment as a time of day, from 0 up to one day. The % operator keeps the sign, so an
  // offset of -3,600,000 becomes 82,800,000.
  return offset < 0 ? offset + kDay : offset;
}

ShopBuyInfo& UserInfo::GetBuyInfo(int32_t shopIdx) {
  // A known record is left as it is; a new one is given its index, which a default record lacks.
  // Asking therefore adds to BuyInfo, which is why the const queries use find() instead.
  auto [it, added] = BuyInfo.try_emplace(shopIdx);
  if (added) it->second.Idx = shopIdx;
  return it->second;
}

int32_t UserInfo::GetBuyCnt(int32_t shopIdx) const {
  auto it = BuyInfo.find(shopIdx);
  return it == BuyInfo.end() ? 0 : it->second.GetBuyCnt(*this);
}

// An empty result means the row has no product id. IsOpen_ShopItem and BuyItem both branch on
// that.
std::string UserInfo::GetPID(int32_t shopIdx) const {
  auto it = PIDs_Idx.find(shopIdx);
  return it == PIDs_Idx.end() ? std::string() : it->second.PID;
}

int32_t UserInfo::GetPID_ShopIdx(std::string_view pid) const {
  for (const PIDInfo& info : PIDs)
    if (info.PID == pid) return info.Idx;
  // 0 stands for an unknown product id. When rows share an id, the first one in the order of PIDs
  // is returned.
  return 0;
}

std::vector<std::string> UserInfo::GetPID_All() const {
  std::vector<std::string> out;
  // Rows can share one product id, so repeats are dropped and the order of first appearance is
  // kept.
  for (const PIDInfo& info : PIDs)
    if (std::find(out.begin(), out.end(), info.PID) == out.end()) out.push_back(info.PID);
  return out;
}

const ShopDayInfo* UserInfo::GetShopDayInfo(EShopGroupType group, int32_t groupValue) const {
  for (const ShopDayInfo& day : ShopDayInfos)
    if (day.m_Group == group && day.m_GroupValue == groupValue) return &day;
  return nullptr;
}

const ShopDayInfo* UserInfo::GetShopDayInfo(const TShopInfoData& row) const {
  return GetShopDayInfo(row.m_Group, row.m_GroupValue);
}

const ShopDayInfo* UserInfo::GetShopDayInfo(int32_t shopIdx) const {
  const TShopInfoData* row = m_tdata ? m_tdata->GetShopInfo(shopIdx) : nullptr;
  return row != nullptr ? GetShopDayInfo(*row) : nullptr;
}

bool UserInfo::IsOpen_ShopItem(const TShopInfoData& row) const {
  // A row priced for the store stays closed until READ_RES_PIDINFO_DATA has brought its product
  // id.
  if (row.m_Price.Type == EPriceType::IAP && GetPID(row.m_Idx).empty()) return false;
  const ShopDayInfo* day = GetShopDayInfo(row);
  // A row without a day entry has no opening period to respect and counts as open.
  return day == nullptr || day->IsOpen(ServerTimeMs());
}

bool UserInfo::IsOpen_ShopItem(int32_t shopIdx) const {
  const TShopInfoData* row = m_tdata ? m_tdata->GetShopInfo(shopIdx) : nullptr;
  return row != nullptr && IsOpen_ShopItem(*row);
}

std::vector<const TShopInfoData*> UserInfo::GetShopItems() const {
  std::vector<const TShopInfoData*> out;
  if (m_tdata == nullptr) return out;
  for (const TShopInfoData* row : m_tdata->GetAllShopInfos()) {
    if (row == nullptr) continue;
    switch (row->m_Group) {
      case EShopGroupType::DayLimit:
      case EShopGroupType::WeekLimit:
      case EShopGroupType::MonthLimit:
      case EShopGroupType::Cash:
      case EShopGroupType::Coin:
        if (IsOpen_ShopItem(*row)) out.push_back(row);
        break;
      // Rows of the remaining groups, the draw groups among them, are left out even when they are
      // open.
      default: break;
    }
  }
  return out;
}

bool UserInfo::IsShopAlram() const {
  if (IsLockContent(EContentType::Menu_Shop)) return false;
  for (const TShopInfoData* row : GetShopItems()) {
    // The badge is about free rows only; an advert row has a price type of its own and does not
    // light it.
    if (row->m_Price.Type != EPriceType::None) continue;
    auto it = BuyInfo.find(row->m_Idx);
    // A row never bought has no record yet and is not sold out.
    if (it == BuyInfo.end() || !it->second.IsSoldOut(*this)) return true;
  }
  return false;
}

bool UserInfo::READ_RES_BUYINFO_DATA(const MsgPackNode& res) {
  constexpr std::string_view ctx = "BUYINFO";
  if (!RequireArrayNode(res, ctx)) return false;
  // Read into a copy and taken whole: an answer that does not read leaves every record as it was.
  std::map<int32_t, ShopBuyInfo> read;
  for (const MsgPackNode& e : res.AsArray()) {
    ShopBuyInfo rec;
    bool ok = e.ReadItem(0, rec.Idx, ctx);
    ok = ok && e.ReadItem(1, rec.Cnt, ctx);
    ok = ok && e.ReadItem(2, rec.BTime, ctx);
    // Draw rows keep their life-long total one place further on. A row the table lacks is read
    // like an ordinary row.
    const TShopInfoData* row = ok && m_tdata ? m_tdata->GetShopInfo(rec.Idx) : nullptr;
    const bool draw = row != nullptr && (row->m_Group == EShopGroupType::Gacha || row->m_Group == EShopGroupType::LuckyDraw_Gacha);
    // The chained ok stops at the first failure, so Idx is used for the table look-up only after
    // it was read.
    ok = ok && e.ReadItem(draw ? 4 : 3, rec.TotalCnt, ctx);
    if (!ok) {
      engine::Log::Warn("[User] {}: a buy record does not read; the records stay as they were", ctx);
      return false;
    }
    // When a row comes twice in one answer the last record stays, unlike READ_RES_PIDINFO_DATA,
    // where the first does.
    read[rec.Idx] = rec;
  }
  BuyInfo = std::move(read);
  return true;
}

// Adds to the ids already held instead of replacing them, so a row known from an earlier answer
// keeps its id. A broken record is skipped and reported through the result, while the readable
// ones are still taken.
bool UserInfo::READ_RES_PIDINFO_DATA(const MsgPackNode& res) {
  constexpr std::string_view ctx = "PIDINFO";
  if (!RequireArrayNode(res, ctx)) return false;
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    PIDInfo info;
    if (!e.ReadItem(0, info.PID, ctx) || !e.ReadItem(2, info.Idx, ctx)) {
      ok = false;
      continue;
    }
    if (PIDs_Idx.count(info.Idx) > 0) continue;  // the first record of a row wins
    // The map gets a copy first, because the next line moves info into the vector.
    PIDs_Idx[info.Idx] = info;
    PIDs.push_back(std::move(info));
  }
  return ok;
}

// --- Buying ------------------------------------------------------------------------------------

void UserInfo::Calc_Price(const ShopBuyInfo& info, const PriceInfo& price, int32_t cnt) {
  if (price.Type != EPriceType::Item) return;
  // The price depends on how often the row was bought before, so this has to run before the count
  // changes.
  UseItem(price.Value, price.GetPrice(info.GetBuyCnt(*this), cnt));
}

void UserInfo::Buy(ShopBuyInfo& info, bool pay, int32_t cnt) {
  const TShopInfoData* row = info.TData(*this);
  // Charged ahead of the count updates below, because Calc_Price reads the buys made so far.
  if (pay && row != nullptr) Calc_Price(info, row->m_Price, cnt);
  // A buy the one-plus-one offer still covers is counted on it (its bonus comes with the answer).
  if (IsOnePlusOne(info)) CountOnePlusOne(info, cnt);
  info.TotalCnt += cnt;
  // The gem-energy row keeps the buys left; a passed period restarts every other row from 0.
  info.Cnt = info.Idx == static_cast<int32_t>(EShopIdx::Energy_Cash) ? info.GetBuyCnt(*this) - cnt : info.GetBuyCnt(*this) + cnt;
  if (row != nullptr && row->m_Price.Type == EPriceType::IAP) Set_IAP_Count(cnt);
  // Set after the counts, so GetBuyCnt above still worked with the moment of the previous buy.
  info.BTime = ServerTimeMs();
  if (m_hooks.CheckMission && row != nullptr)
    m_hooks.CheckMission(EMissionType::StoreBuy, static_cast<int64_t>(row->m_Group), info.Idx, cnt);
  if (row != nullptr && !row->m_EventKey.empty() && m_hooks.SendAttributionEvent) m_hooks.SendAttributionEvent(row->m_EventKey);
  if (m_hooks.CheckAlram) m_hooks.CheckAlram(EContentType::Menu_Shop);
}

bool UserInfo::CheckPrice(const ShopBuyInfo& info, const PriceInfo& price, int32_t cnt) {
  // Prices that are not paid in items have no held amount to compare here and pass.
  if (price.Type != EPriceType::Item) return true;
  // The price of one further buy times cnt, in 64 bits so that a large product does not overflow:
  // 300 each for 10 needs 3000.
  const int64_t need = int64_t{cnt} * price.GetPrice(info.GetBuyCnt(*this), 1);
  if (GetItemCnt(price.Value) >= need) return true;
  bool cashRowOpen = false;
  if (m_tdata != nullptr)
    for (const TShopInfoData* row : m_tdata->GetAllShopInfos())
      if (row != nullptr && row->m_Group == EShopGroupType::Cash && IsOpen_ShopItem(*row)) cashRowOpen = true;
  // Opening the cash shop takes four things: the short item is cash, the shop menu is unlocked, a
  // cash row is open and the hook is set. Otherwise the shortage is told by a notice. A false
  // result thus already has a visible effect.
  if (price.Value == static_cast<int32_t>(EItemIdx::Cash) && !IsLockContent(EContentType::Menu_Shop) && cashRowOpen &&
      m_hooks.OpenCashShop)
    m_hooks.OpenCashShop();
  else if (m_hooks.MsgNotice)
    m_hooks.MsgNotice(MSG_CASH_SHORT);
  return false;
}

void UserInfo::BuyItem(ShopBuyInfo& info, std::function<void(int)> EndCB, int32_t pick) {
  const TShopInfoData* row = info.TData(*this);
  if (row == nullptr) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_SHOP_NO_ROW);
    return;
  }
  if (!GetPID(info.Idx).empty()) {
    // Store rows are bought through the store, which this game does not reach: nothing is sent,
    // and the caller hears a failure at once rather than waiting for an answer that never comes.
    engine::Log::Info("[User] shop row {} is sold by the store; nothing is bought here", info.Idx);
    if (EndCB) EndCB(ERROR_SHOP_ETC);
    return;
  }
  if (info.IsMaxBuy(*this) || info.GetRemainingTime(*this) > 0) return;
  if (row->m_Price.Type == EPriceType::ADs) {
    // The index is kept and not the reference: a buy answer read while the advert runs replaces
    // BuyInfo, and info would dangle. The record is fetched again when the advert has paid out.
    const int32_t idx = info.Idx;
    // Success and failure both need EndCB but only one of them could own it by move, so the two
    // lambdas share it.
    auto shared = std::make_shared<std::function<void(int)>>(std::move(EndCB));
    StartADProc(
        info,
        [this, idx, shared, pick] {
          StartBuyProc(GetBuyInfo(idx), true, [this, shared](int code) {
            // The advert mission counts once the buy itself succeeded, not when the advert was
            // watched.
            if (code == 0 && m_hooks.CheckMission) m_hooks.CheckMission(EMissionType::Ads, 0, 0, 1);
            if (*shared) (*shared)(code);
          }, pick);
        },
        [shared] {
          if (*shared) (*shared)(ERROR_SHOP_AD);
        });
    return;
  }
  StartBuyProc(info, true, std::move(EndCB), pick);
}

void UserInfo::StartADProc(const ShopBuyInfo& info, std::function<void()> success, std::function<void()> fail) {
  (void)info;
  // The loading screen goes up here, and the answer takes it down before it calls success or fail.
  if (m_hooks.Loading) m_hooks.Loading(true);
  // The advert closes after it paid out: that close is not a failure.
  auto rewarded = std::make_shared<bool>(false);
  auto answer = [this, rewarded, success = std::move(success), fail = std::move(fail)](int code) {
    if (code == AD_SUCCESS || code == AD_REMOVE_USER) {
      *rewarded = true;
      if (m_hooks.Loading) m_hooks.Loading(false);
      if (success) success();
      return;
    }
    // Success followed by hidden ends here, so fail does not run after success. Hidden without a
    // reward falls through and counts as a failure, without the notice that the three technical
    // errors show.
    if (code == AD_HIDDEN && *rewarded) return;
    if ((code == AD_FAIL_SHOW || code == AD_FAIL_LOAD || code == AD_FAIL_INIT) && m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_AD_FAIL);
    if (m_hooks.Loading) m_hooks.Loading(false);
    if (fail) fail();
  };
  if (!m_hooks.ShowRewardAd) {
    engine::Log::Warn("[User] no advert manager: the advert buy fails");
    // Answering through the same lambda takes the loading screen down again.
    answer(0);
    return;
  }
  m_hooks.ShowRewardAd(std::move(answer));
}

void UserInfo::StartBuyProc(ShopBuyInfo& info, bool viewConframe, std::function<void(int)> EndCB, int32_t pick) {
  const TShopInfoData* row = info.TData(*this);
  if (row == nullptr) return;
  // CheckPrice has already shown the notice or opened the cash shop, so just the code is reported
  // here.
  if (!CheckPrice(info, row->m_Price, 1)) {
    if (EndCB) EndCB(ERROR_SHOP_PRICE);
    return;
  }
  const auto idx = static_cast<EShopIdx>(info.Idx);
  if (idx == EShopIdx::FastPatrol || idx == EShopIdx::FastPatrol_AD || idx == EShopIdx::FastPatrol_SilverPakcage) {
    // A fast patrol is bought by its claim: ten rounds for the endless patrol's row, else one.
    if (!m_hooks.SendFastPatrol) {
      if (EndCB) EndCB(ERROR_SHOP_ETC);
      return;
    }
    // Leaves before the ShopBuySending test, so a fast patrol neither waits for a shop buy nor
    // blocks one.
    m_hooks.SendFastPatrol(info.Idx, idx == EShopIdx::FastPatrol_SilverPakcage ? 10 : 1, std::move(EndCB));
    return;
  }
  // One buy at a time: a second tap while the first is out sends nothing.
  if (ShopBuySending || !m_hooks.SendShopBuy) {
    // A missing hook is answered at once, as no request will go out. A tap ignored because a buy
    // is under way gets no code.
    if (!m_hooks.SendShopBuy && EndCB) EndCB(ERROR_SHOP_ETC);
    return;
  }
  // Set before the hook is called: set afterwards, it would overwrite a reset made during the
  // call.
  ShopBuySending = true;
  m_hooks.SendShopBuy(info.Idx, viewConframe, pick, std::move(EndCB));
}

void UserInfo::BuyItem_Gacha(const GachaBuy& items, GachaCB EndCB) {
  if (items.empty() || items.front().first == nullptr) return;
  // The first entry speaks for the whole list: its price type picks the advert path, and its group
  // value is what the mission count reports.
  const TShopInfoData& first = *items.front().first;
  const int32_t group = first.m_GroupValue;
  if (first.m_Price.Type == EPriceType::ADs) {
    const ShopBuyInfo& rec = GetBuyInfo(first.m_Idx);
    if (rec.IsMaxBuy(*this) || rec.GetRemainingTime(*this) > 0) return;
    auto shared = std::make_shared<GachaCB>(std::move(EndCB));
    StartADProc(
        rec,
        [this, items, group, shared] {
          StartBuyProc_Gacha(items, [this, group, shared](int code, const std::vector<RewardInfo>& rewards) {
            if (code == 0 && m_hooks.CheckMission) {
              m_hooks.CheckMission(EMissionType::Ads, 0, 0, 1);
              // An advert draw counts as 1 for the draw mission, while the paid path below reports
              // the sum of the counts.
              m_hooks.CheckMission(EMissionType::Gacha_Box, group, 0, 1);
            }
            if (*shared) (*shared)(code, rewards);
          });
        },
        [shared] {
          if (*shared) (*shared)(ERROR_SHOP_AD, {});
        });
    return;
  }
  int64_t total = 0;
  for (const auto& [row, cnt] : items) {
    // One bad entry refuses the whole list before anything is sent.
    if (row == nullptr || cnt < 1) {
      if (EndCB) EndCB(ERROR_RES_CNT, {});
      return;
    }
    // Draws of 10 and 1 in one list are reported to the mission as 11.
    total += cnt;
    if (!CheckPrice(GetBuyInfo(row->m_Idx), first.m_Price, cnt)) {
      if (EndCB) EndCB(ERROR_RES_CNT, {});
      return;
    }
  }
  StartBuyProc_Gacha(items, [this, group, total, EndCB = std::move(EndCB)](int code, const std::vector<RewardInfo>& rewards) {
    if (code == 0 && m_hooks.CheckMission) m_hooks.CheckMission(EMissionType::Gacha_Box, group, 0, total);
    if (EndCB) EndCB(code, rewards);
  });
}

void UserInfo::StartBuyProc_Gacha(const GachaBuy& items, GachaCB EndCB) {
  // The flag is the one StartBuyProc uses, so a draw is ignored while a shop buy is out, and the
  // reverse.
  if (ShopBuySending || !m_hooks.SendShopMultiBuy) {
    if (!m_hooks.SendShopMultiBuy && EndCB) EndCB(ERROR_SHOP_ETC, {});
    return;
  }
  std::vector<std::pair<int32_t, int32_t>> list;
  // The request carries plain indices and counts, so it does not depend on pointers into the
  // tables.
  for (const auto& [row, cnt] : items) list.emplace_back(row->m_Idx, cnt);
  ShopBuySending = true;
  m_hooks.SendShopMultiBuy(list, std::move(EndCB));
}

// --- Time deals --------------------------------------------------------------------------------

UTimeDealInfo& UserInfo::AddTimeDealInfo(UTimeDealInfo record) {
  // Looked up before the return, which moves record away. Without a condition row the group stays
  // empty and the deal is still added.
  const TShopConditionData* row = record.ConditionData(m_tdata);
  std::optional<EShopCondGroup> group;
  if (row != nullptr) group = row->m_Group;
  return DIC_TimeDealPackages.Add(std::move(record), group);
}

UTimeDealInfo& UserInfo::UpdateTimeDealInfo(int32_t shopIdx, int64_t start, int64_t end, const std::vector<int32_t>* values) {
  UTimeDealInfo* deal = GetTimeDeal(shopIdx);
  if (deal == nullptr) {
    UTimeDealInfo fresh;
    fresh.ShopIdx = shopIdx;
    deal = &AddTimeDealInfo(std::move(fresh));
  }
  deal->Stime = start;
  deal->Etime = end;
  deal->EndChecked = false;
  deal->ExpiredOnLoad = false;
  // Null clears the values of a reused deal instead of keeping the old ones.
  deal->Values = values != nullptr ? *values : std::vector<int32_t>{};
  return *deal;
}

bool UserInfo::IsTimeDealEnable(EShopCondGroup group) const {
  // Without the hook a key reads as 0, so the groups behind a switch are off while the default
  // ones stay on.
  const auto config = [this](std::string_view key) { return m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt(key) : 0; };
  switch (group) {
    case EShopCondGroup::Limited:
    case EShopCondGroup::Refine:
    case EShopCondGroup::RefineSpecial:
    case EShopCondGroup::Break: return config("LIMITPKG_ENABLE") > 0;
    case EShopCondGroup::Equip: return config("EQUIPPKG_ENABLE") > 0;
    default: return true;
  }
}

int64_t UserInfo::GetTimeDealConfigTime(std::string_view key) const {
  const int minutes = m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt(key) : 0;
  // Widened before the multiplication: 60,000 minutes are 3,600,000,000 ms, more than 32 signed
  // bits hold.
  return int64_t{minutes} * 60'000;
}

bool UserInfo::IsRestGroup(const TShopConditionData* row) {
  if (row == nullptr) return false;
  const auto g = static_cast<int32_t>(row->m_Group);
  // A range test on the enum's numbers: a group placed between Refine and Break counts as well, so
  // the order of EShopCondGroup matters here.
  return g >= static_cast<int32_t>(EShopCondGroup::Refine) && g <= static_cast<int32_t>(EShopCondGroup::Break);
}

std::string UserInfo::TimeDealLogTime(int64_t ms) {
  // The part below a second is cut off, so 61,999 ms is taken as 61 seconds; the text shows the
  // device's local time.
  const auto seconds = static_cast<std::time_t>(ms / 1000);
  std::tm local{};
  if (localtime_r(&seconds, &local) == nullptr) return "00:00:00";
  return fmt::format("{:02}:{:02}:{:02}", local.tm_hour, local.tm_min, local.tm_sec);
}

bool UserInfo::READ_RES_TIMEDEAL_DATA(const MsgPackNode& res) {
  constexpr std::string_view ctx = "TIMEDEAL";
  if (!RequireArrayNode(res, ctx)) return false;
  // The old deals are set aside as the source for fields that do not read, and clear() gives the
  // container a known empty state after the move.
  TimeDealPackages before = std::move(DIC_TimeDealPackages);
  DIC_TimeDealPackages.clear();
  // An empty answer is valid: the deals are gone and the two counters keep their values.
  if (res.Length() == 0) return true;
  bool ok = true;
  // &= still runs the read after an earlier failure, where && would skip the later fields.
  ok &= res.ReadItem(0, FailGameCount, ctx);
  ok &= res.ReadItem(1, RefineGameCount, ctx);
  const MsgPackNode deals = res.Item(2);
  if (deals.GetType() != MsgPackType::Array) {
    // Without a readable list the records read before stay.
    engine::Log::Warn("[User] {}: deal list missing or not an array", ctx);
    DIC_TimeDealPackages = std::move(before);
    return false;
  }
  const int64_t now = ServerTimeMs();
  for (const MsgPackNode& e : deals.AsArray()) {
    int32_t shop = 0;
    if (!e.ReadItem(0, shop, ctx)) {
      ok = false;
      continue;
    }
    const UTimeDealInfo* old = before.Find(shop);
    // Starting from the old record is what keeps a previous time when its field does not read.
    UTimeDealInfo deal = old != nullptr ? *old : UTimeDealInfo{};
    deal.ShopIdx = shop;
    deal.EndChecked = false;
    ok &= e.ReadItem(1, deal.Stime, ctx);
    ok &= e.ReadItem(2, deal.Etime, ctx);
    const MsgPackNode values = e.Item(3);
    // Absent values mean none and clear the old ones, while values of a wrong type keep them and
    // report a failure.
    if (values.Exists()) {
      if (values.GetType() == MsgPackType::Array) {
        // Sized up front, so an element that does not read leaves its place at 0 and the later
        // ones keep theirs.
        std::vector<int32_t> read(values.Length(), 0);
        for (std::size_t k = 0; k < read.size(); ++k) ok &= values.ReadItem(k, read[k], ctx);
        deal.Values = std::move(read);
      } else {
        engine::Log::Warn("[User] {}: values of deal {} are not an array", ctx, shop);
        ok = false;
      }
    } else {
      deal.Values.clear();
    }
    // One clock reading serves the whole list. A deal whose end equals now is already expired: an
    // end of 5000 at 5000 gives true.
    deal.ExpiredOnLoad = now >= deal.Etime;
    AddTimeDealInfo(std::move(deal));
  }
  return ok;
}
