// The energy shop on the player state: the free supplies mirrored from the server and made
// between its answers by the shared making rule, their claims, and energy bought with gems.
#include <utility>

#include "engine/core/log.h"
#include "tables/shop_tables.h"
#include "tables/tool_data.h"
#include "user/user_info.h"
#include "user/util/energy_supply_rule.h"
#include "user/util/enum_names.h"

namespace {

// Tracks the supplies waiting to be claimed and the moment the last one was made. A server answer
// replaces both; between answers SupplyEnergyUpdate hands them to the shared rule, with settings
// read from the server configuration on each call. Both claims bring the list up to the current
// server time first, then send a request and leave the list as it is. Buying with gems takes a
// separate path, through the shop row's price and remaining count into BuyItem.
energy_supply::Settings SupplySettings(const UserInfo& user) {
  return {user.SupplyEnergyCreateTime(), user.SupplyEnergyDeleteTime(), user.MaxSupplyEnergy(), user.SupplyEnergyAmount()};
}

}  // namespace

int32_t UserInfo::MaxSupplyEnergy() const {
  return m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt("ENERGY_SUPPLY_MAX") : 0;
}

int32_t UserInfo::SupplyEnergyAmount() const {
  return m_hooks.GetConfigValueInt ? m_hooks.GetConfigValueInt("ENERGY_SUPPLY_QTY") : 0;
}

// The configured value is multiplied by 1,000 to give milliseconds, widened to 64 bits first:
// 2,592,000 becomes 2,592,000,000, which a 32-bit int cannot hold. Without the hook the result is
// 0.
int64_t UserInfo::SupplyEnergyCreateTime() const {
  return m_hooks.GetConfigValueInt ? int64_t{m_hooks.GetConfigValueInt("ENERGY_SUPPLY_INTERVAL")} * 1'000 : 0;
}

int64_t UserInfo::SupplyEnergyDeleteTime() const {
  return m_hooks.GetConfigValueInt ? int64_t{m_hooks.GetConfigValueInt("ENERGY_SUPPLY_EXPIRE")} * 1'000 : 0;
}

int32_t UserInfo::CashEnergyCnt() { return GetBuyInfo(static_cast<int32_t>(EShopIdx::Energy_Cash)).Cnt; }

bool UserInfo::READ_RES_ENERGYSHOP(const MsgPackNode& res) {
  constexpr std::string_view ctx = "ENERGYSHOP";
  if (res.GetType() != MsgPackType::Array || res.Length() < 4) {
    engine::Log::Warn("[User] {}: expected an array of four, got {} of {}", ctx, EnumToName(res.GetType()), res.Length());
    return false;
  }
  int64_t now = 0;
  int64_t next = 0;
  if (!res.ReadItem(1, now, ctx) || !res.ReadItem(2, next, ctx)) return false;
  const MsgPackNode list = res.Item(3);
  if (list.GetType() != MsgPackType::Array) {
    engine::Log::Warn("[User] {}: the supplies are not a list", ctx);
    return false;
  }
  // Read whole before anything is taken: a broken entry leaves the shop as it was.
  std::vector<USupplyEnergy> read;
  for (const MsgPackNode& e : list.AsArray()) {
    USupplyEnergy supply;
    if (!e.ReadItem(0, supply.KeyTime, ctx) || !e.ReadItem(1, supply.Time, ctx) || !e.ReadItem(2, supply.Cnt, ctx))
      return false;
    // The server lists only made supplies; one made on the answer's own moment is ready too.
    supply.IsReady = supply.KeyTime <= now;
    read.push_back(supply);
  }
  SupplyEnergyList = std::move(read);
  // The answer names when the next supply is due, while the state keeps when the last was made, so
  // one interval comes off: 5,000,000 less 1,800,000 gives 3,200,000. GetMakingSupplyEnergy adds
  // the interval back.
  SupplyEnergyLastCreateTime = next - SupplyEnergyCreateTime();
  SupplyEnergyUpdate(now);
  return true;
}

void UserInfo::SupplyEnergyUpdate(int64_t now) {
  energy_supply::Update(SupplyEnergyList, SupplyEnergyLastCreateTime, SupplySettings(*this), now);
}

USupplyEnergy UserInfo::GetMakingSupplyEnergy() const {
  USupplyEnergy making;
  making.IsReady = false;
  making.Time = SupplyEnergyLastCreateTime + SupplyEnergyCreateTime();
  making.Cnt = SupplyEnergyAmount();
  return making;
}

// Updating first means idx is checked against the list as it stands now. A bad idx or an empty
// hook is reported through CB, which may itself be empty.
void UserInfo::GetSupplyEnergy(int idx, std::function<void(int)> CB) {
  SupplyEnergyUpdate(ServerTimeMs());
  if (idx < 0 || idx >= static_cast<int>(SupplyEnergyList.size()) || !m_hooks.SendEnergySupply) {
    if (CB) CB(ERROR_ENERGYSHOP_NOTARGET);
    return;
  }
  m_hooks.SendEnergySupply(idx, std::move(CB));
}

void UserInfo::GetAllSupplyEnergy(std::function<void(int)> CB) {
  SupplyEnergyUpdate(ServerTimeMs());
  if (SupplyEnergyList.empty() || !m_hooks.SendEnergySupplyAll) {
    if (CB) CB(ERROR_ENERGYSHOP_NOTARGET);
    return;
  }
  m_hooks.SendEnergySupplyAll(std::move(CB));
}

// CB is only handed on to BuyItem. When the purchase is turned down here the player gets a notice
// and CB is not called, so a caller must not wait for it.
void UserInfo::CashEnergyBuy(std::function<void(int)> CB) {
  const TShopInfoData* row = m_tdata != nullptr ? m_tdata->GetShopInfo(EShopIdx::Energy_Cash) : nullptr;
  const int32_t left = CashEnergyCnt();
  if (left > 0 && row != nullptr && Cash() >= row->m_Price.Cnt) {
    BuyItem(static_cast<int32_t>(EShopIdx::Energy_Cash), std::move(CB));
    return;
  }
  if (m_hooks.MsgNotice) m_hooks.MsgNotice(left <= 0 ? MSG_BUY_LIMIT : MSG_CASH_SHORT);
}

bool UserInfo::IsRemoveADs() const {
  const auto it = DIC_Item.find(static_cast<int32_t>(EItemIdx::ADs_Remove));
  const auto* timed = it != DIC_Item.end() ? dynamic_cast<const UItem_Time*>(it->second) : nullptr;
  return timed != nullptr && timed->GetRemainTime(-1) > 0.0;
}
