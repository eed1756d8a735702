/*
 * Holds the client's view of one player and changes it in three ways: READ_RES functions fill it
 * from server answers, item and reward functions add or spend, and Apply functions carry out
 * level-ups. A request such as Equip_LVUP checks the top level and the price, then passes the send
 * to a hook; spending is left to the matching Apply function. Items owns the item objects, while
 * DIC_Item (stacks) and DIC_Item_SEQ (single pieces) hold raw pointers into it, so StoreItem fills
 * them together. Experience, coins and energy are items as well and go through the same lookups.
 * Energy depends on the cap-raising items and has to be refreshed after the item list is rebuilt.
 */
#include "user/user_info.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "tables/item_kinds.h"
#include "tables/tool_data.h"

namespace {

constexpr int32_t kExpItem = static_cast<int32_t>(EItemIdx::Exp);
constexpr int32_t kEnergyItem = static_cast<int32_t>(EItemIdx::Energy);
// 24 x 60 x 60 x 1000 milliseconds. Timed items hold their end in milliseconds while gains come in
// days, so AddItem multiplies by this.
constexpr int64_t kDayMs = 86'400'000;

constexpr int32_t kCoinItem = static_cast<int32_t>(EItemIdx::Coin);
// AddExp passes these two to Notice in the argument where other calls put an item index.
constexpr int32_t kTopHudUserLv = -998;
constexpr int32_t kTopHudUserExp = 1;

// Gives null both for a missing row and for a price list that is too short, so callers test one
// pointer. In equipment rows position 0 is used as the coin price and position 1 as the material
// price.
const PriceInfo* PriceAt(const TUpgrade_EquipData* rec, std::size_t i) {
  return rec != nullptr && i < rec->Price.size() ? &rec->Price[i] : nullptr;
}

// One element of a positional record as an integer; logs and reports a missing or mistyped one.
template <typename T>
bool ReadAt(const MsgPackNode& e, std::size_t i, T& out, std::string_view context) {
  return e.ReadItem(i, out, context);
}

// Readers call this or RequireMap before touching any member, so an answer of the wrong type
// leaves the player as it was.
bool RequireArray(const MsgPackNode& res, std::string_view context) {
  if (res.GetType() == MsgPackType::Array) return true;
  engine::Log::Warn("[User] {}: expected an array, got {}", context, EnumToName(res.GetType()));
  return false;
}

bool RequireMap(const MsgPackNode& res, std::string_view context) {
  if (res.GetType() == MsgPackType::Map) return true;
  engine::Log::Warn("[User] {}: expected a map, got {}", context, EnumToName(res.GetType()));
  return false;
}

}  // namespace

// Null tables are accepted: the lookups below test the pointer and behave as if the row did not
// exist.
UserInfo::UserInfo(const ToolData* tdata) { m_tdata = tdata; }
UserInfo::~UserInfo() = default;
UserInfo::UserInfo(const UserInfo& other) : URecordOwner(), UserInfoState() { CopyFrom(other); }
// The self test is needed because CopyFrom empties the stages and items before it walks the other
// object's lists; copying onto itself would lose them.
UserInfo& UserInfo::operator=(const UserInfo& other) {
  if (this != &other) CopyFrom(other);
  return *this;
}

// Writes into the shared clock holder instead of replacing it, so timed and energy items created
// earlier follow the new clock as well.
void UserInfo::SetHooks(UserInfoHooks hooks) {
  m_hooks = std::move(hooks);
  *m_clock = m_hooks.ServerTimeMs;
}

// Order matters: the plain state brings the hooks, the hooks give the clock, the items are bound
// to that clock, and the energy cap is worked out last from the finished items.
void UserInfo::CopyFrom(const UserInfo& o) {
  // Every plain value at once, a member added to the state later included.
  static_cast<UserInfoState&>(*this) = o;
  // The copy's clock holder is its own (shared with the copy's items only) and follows the hooks.
  *m_clock = m_hooks.ServerTimeMs;
  // Missions came over with the plain state, so each is bound to this object instead of staying
  // with the owner it was copied from.
  for (UMission& m : Mission) m.Bind(this);
  CopyEventsFrom(o);
  Stages.clear();
  for (const auto& [content, stage] : o.Stages) StoreStage(stage->Clone());
  // Both maps hold raw pointers into Items, so the three are emptied together; StoreItem then
  // refills the maps with the addresses of the clones.
  Items.clear();
  DIC_Item.clear();
  DIC_Item_SEQ.clear();
  for (const auto& item : o.Items) {
    std::unique_ptr<UItem> copy = item->Clone();
    copy->BindClock(m_clock);
    StoreItem(std::move(copy));
  }
  // The copy's energy counts the copy's own cap-raising items, not the original's.
  RefreshEnergyMax();
}

namespace {
// UserInfo as CopyFrom knows it: the owner interface, the state copied whole, and the members
// cloned and bound one by one. A member added to UserInfo itself changes its size and stops the
// build below: put it in UserInfoState, or clone it in CopyFrom and name it here.
struct UserInfoKnownLayout : URecordOwner, UserInfoState {
  std::map<EContentType, std::unique_ptr<UStage>> Stages;
  std::shared_ptr<std::function<int64_t()>> Clock;
  std::vector<std::unique_ptr<UItem>> Items;
  std::map<int32_t, UItem*> DIC_Item;
  std::map<int32_t, std::map<int64_t, UItem*>> DIC_Item_SEQ;
};
static_assert(sizeof(UserInfo) == sizeof(UserInfoKnownLayout),
              "a member of UserInfo that CopyFrom does not know: put it in UserInfoState");
}  // namespace

// --- Player ----------------------------------------------------------------------------------

int64_t UserInfo::Exp() const { return GetItemCnt(kExpItem); }
// Sets the count as given and gains no level; AddExp is the way to climb. The experience item is
// created when it does not exist yet.
void UserInfo::SetExp(int64_t value) { GetItem_Idx(kExpItem)._Cnt = value; }

// 0 means that the level has no row or that there are no tables.
int64_t UserInfo::MaxExp() const {
  const TUserLVInfoData* rec = m_tdata ? m_tdata->Get_TUserLVInfo(LV) : nullptr;
  return rec ? rec->Exp : 0;
}

// Adds the experience, then pays for levels one at a time. With level 3 costing 100 and level 4
// costing 150, a player at level 3 with 80 who gains 200 has 280, pays 100 and 150, and ends at
// level 5 with 30, provided the table goes that far and level 5 costs more than 30.
void UserInfo::AddExp(int64_t cnt) {
  const int end = m_tdata ? m_tdata->Get_UserMaxLV() : LV;
  UItem& p = GetItem_Idx(kExpItem);
  p._Cnt += cnt;
  // At the top level the experience is still kept, but no hook or notice follows. Without tables
  // the end equals LV, so this return also keeps the null table pointer from being used below.
  if (LV >= end) return;
  int i = LV;
  const TUserLVInfoData* rec = m_tdata->Get_TUserLVInfo(i);
  // A level without a record (or one costing nothing) ends the climb instead of looping forever.
  while (i < end && rec != nullptr && rec->Exp > 0 && p._Cnt >= rec->Exp) {
    // Filled before the first cost is taken and left alone while it is set, so a climb over
    // several levels, or several gains in a row, still remembers the level it started from.
    if (!LvupCheck) LvupCheck = CheckLVAlram{LV, p._Cnt};
    p._Cnt -= rec->Exp;
    ++i;
    rec = m_tdata->Get_TUserLVInfo(i);
  }
  // Stored before the hook and the notices, since MaxExp below looks up the row of the new level.
  LV = i;
  if (m_hooks.CheckContentLock) m_hooks.CheckContentLock();
  Notice(kTopHudUserLv, LV, 0);
  Notice(kTopHudUserExp, Exp(), MaxExp());
}

// Share of the current level's cost already held: 30 of 150 gives 0.2. The top level reads as
// full; without tables the end is 0, so a level of 0 or more reads as full too.
float UserInfo::ExpAmount() const {
  const int end = m_tdata ? m_tdata->Get_UserMaxLV() : 0;
  if (LV >= end) return 1.0f;
  const TUserLVInfoData* rec = m_tdata->Get_TUserLVInfo(LV);
  if (rec == nullptr || rec->Exp == 0) return 0.0f;
  return static_cast<float>(static_cast<double>(Exp()) / static_cast<double>(rec->Exp));
}

// The user number in front gives two accounts different keys for the same name: user 42 and
// "sound" give "42_sound".
std::string UserInfo::LocalKey(std::string_view name) const { return fmt::format("{}_{}", UserNo, name); }

// --- Items -----------------------------------------------------------------------------------

std::unique_ptr<UItem> UserInfo::CreateItem(int32_t idx, int64_t seq) const {
  // An index without a row is built as a plain item, so an item unknown to the tables is still
  // kept and counted.
  const TItemInfoData* rec = m_tdata ? m_tdata->Get_TItemInfo(idx) : nullptr;
  const EItemType type = rec != nullptr ? rec->Type : EItemType::Etc;
  std::unique_ptr<UItem> item;
  // The class chosen here decides later behaviour: AddItem, UseItem and the item reader test it
  // with dynamic_cast instead of looking at the type again.
  if (type == EItemType::Equip)
    item = std::make_unique<UItem_Equip>();
  else if (IsTimedItemType(type))
    item = std::make_unique<UItem_Time>(m_clock);
  else if (type == EItemType::Energy)
    item = std::make_unique<UItem_Interval>(m_clock);
  else
    item = std::make_unique<UItem>();
  item->Idx = idx;
  item->Seq = seq;
  item->_Cnt = 0;
  if (auto* energy = dynamic_cast<UItem_Interval*>(item.get()); energy != nullptr && rec != nullptr) {
    // Value[0] the base cap, Value[1] minutes per unit, Value[2] the cap per raising item.
    energy->SetTimeData(int64_t{rec->Value[1]} * 60'000, rec->Value[0], rec->Value[2]);
    // Recharging counts from the moment of creation until a server answer replaces this time.
    energy->_Time = ServerTimeMs();
  }
  return item;
}

// Takes ownership and files the item under its key. The returned reference stays valid while the
// vector grows, because the vector holds pointers and the item itself does not move. Callers look
// for an existing item first: a second one with the same key would take over the map entry while
// both stay in Items.
UItem& UserInfo::StoreItem(std::unique_ptr<UItem> item) {
  UItem* raw = item.get();
  Items.push_back(std::move(item));
  if (raw->Seq <= 0)
    DIC_Item[raw->Idx] = raw;
  else
    DIC_Item_SEQ[raw->Idx][raw->Seq] = raw;
  return *raw;
}

// Creates an empty stack when there is none, so even a lookup can add an item. GetItemCnt is the
// way to ask without that effect.
UItem& UserInfo::GetItem_Idx(int32_t idx) {
  auto it = DIC_Item.find(idx);
  if (it != DIC_Item.end()) return *it->second;
  UItem& item = StoreItem(CreateItem(idx, 0));
  if (auto* energy = dynamic_cast<UItem_Interval*>(&item)) {
    // A new energy item starts full, its cap raised by every active raising item.
    RefreshEnergyMax();
    // Has to follow the refresh, which sets the raising items the cap is read from. The refresh in
    // turn finds the energy through DIC_Item, so StoreItem must already have run.
    energy->_Cnt = energy->GetMaxCnt();
  }
  return item;
}

// Creates the energy item on first use. The result is null when the item is not of the interval
// class, as happens without tables, where a plain item is built.
UItem_Interval* UserInfo::GetEnergy() { return dynamic_cast<UItem_Interval*>(&GetItem_Idx(kEnergyItem)); }

// Rebuilds the energy's list of cap-raising items. The list is filled with item addresses, so this
// must run again once Items has been cleared or copied. It does nothing while no energy item
// exists, which lets the readers and CopyFrom call it freely.
void UserInfo::RefreshEnergyMax() {
  auto it = DIC_Item.find(kEnergyItem);
  auto* energy = it != DIC_Item.end() ? dynamic_cast<UItem_Interval*>(it->second) : nullptr;
  if (energy == nullptr || m_tdata == nullptr) return;
  energy->_MaxItems.clear();
  // Raising items the player lacks are created here with count 0. The loop runs over the table and
  // not over Items, so adding to Items does not disturb it.
  for (const TItemInfoData* rec : m_tdata->ItemInfo.AllList)
    if (rec != nullptr && rec->Type == EItemType::EnergyMax) energy->SetAddMax(&GetItem_Idx(rec->Idx));
}

// Pieces of one index are told apart by serial. An unknown serial creates a piece with count 0 for
// the caller to fill.
UItem& UserInfo::GetItem_SEQ(int32_t idx, int64_t seq) {
  auto& bySeq = DIC_Item_SEQ[idx];
  auto it = bySeq.find(seq);
  if (it != bySeq.end()) return *it->second;
  return StoreItem(CreateItem(idx, seq));
}

// The clones are separate objects outside both index maps, so a trial grant can change their
// counts without touching the player.
std::vector<std::unique_ptr<UItem>> UserInfo::Get_Item_virtualData() const {
  std::vector<std::unique_ptr<UItem>> out;
  out.reserve(Items.size());
  for (const auto& item : Items) out.push_back(item->Clone());
  return out;
}

// Counts the stack alone; single pieces with a serial are not included. The number comes from
// GetCnt, so the item's class decides what it reports, and an absent stack gives 0 without being
// created.
int64_t UserInfo::GetItemCnt(int32_t idx) const {
  auto it = DIC_Item.find(idx);
  return it == DIC_Item.end() ? 0 : it->second->GetCnt();
}

// The meaning of cnt depends on the item's class: days for a timed item, units for energy and
// plain items, and experience points for the experience item.
UItem& UserInfo::AddItem(int32_t idx, int64_t cnt, int64_t seq) {
  const TItemInfoData* rec = m_tdata ? m_tdata->Get_TItemInfo(idx) : nullptr;
  const EItemType type = rec ? rec->Type : EItemType::Etc;
  // Experience has to go through AddExp so that levels are paid for. The serial is ignored, and
  // the mission checks below are skipped.
  if (type == EItemType::Exp || idx == kExpItem) {
    AddExp(cnt);
    return GetItem_Idx(kExpItem);
  }
  UItem& item = GetItem(idx, seq);
  if (auto* timed = dynamic_cast<UItem_Time*>(&item)) {
    // Days of validity, added to the running end or, once expired, to now; one gain whatever
    // the days.
    int64_t base = timed->GetTime();
    if (base <= 0) base = ServerTimeMs();
    // With cnt 3 the end moves by 3 x 86,400,000 = 259,200,000 ms: one day left becomes four, and
    // an expired item runs for three days from now.
    item._Cnt = base + cnt * kDayMs;
    CheckMission(EMissionType::GetItem, idx, 0, 0, 1);
    // A raising item changes the energy cap, so the energy display has to be told even though no
    // energy was added.
    if (type == EItemType::EnergyMax) {
      UItem& energy = GetItem_Idx(kEnergyItem);
      Notice(kEnergyItem, energy.GetCnt(), energy.GetMaxCnt());
    }
  } else if (auto* energy = dynamic_cast<UItem_Interval*>(&item)) {
    // The recharge is brought up to date first; the sum may pass the cap.
    energy->CalcCnt();
    item._Cnt += cnt;
    CheckMission(EMissionType::GetItem, idx, 0, 0, cnt);
  } else {
    item._Cnt += cnt;
    item.Alram = true;
    item.IsNew = true;
    // A chip is reported to the missions twice, here by grade and below by index.
    if (type == EItemType::Chip && rec != nullptr) CheckMission(EMissionType::GetChip, static_cast<int64_t>(rec->Grade), 0, 0, cnt);
    CheckMission(EMissionType::GetItem, idx, 0, 0, cnt);
  }
  Notice(idx, item.GetCnt(), item.GetMaxCnt());
  return item;
}

// Spends the whole amount or nothing; null means nothing was spent. A cnt of 0 or less also gives
// null, so a free price changes nothing.
UItem* UserInfo::UseItem(int32_t idx, int64_t cnt, int64_t seq) {
  if (cnt <= 0) return nullptr;
  UItem& item = GetItem(idx, seq);
  // A timed item is never spent.
  if (dynamic_cast<UItem_Time*>(&item) != nullptr) return nullptr;
  // Recharge that has come due is added before the comparison, so the check and the subtraction
  // work on the same up-to-date count.
  if (auto* energy = dynamic_cast<UItem_Interval*>(&item)) energy->CalcCnt();
  if (item.GetCnt() < cnt) return nullptr;
  item._Cnt -= cnt;
  Notice(idx, item.GetCnt(), item.GetMaxCnt());
  return &item;
}

// Value is the index of the item paid with, and a count of 0 or less is free. Just the stack is
// looked at, so a price cannot be met with single pieces.
bool UserInfo::CheckPrice(const PriceInfo& price) const {
  if (price.Cnt <= 0) return true;
  return GetItemCnt(price.Value) >= price.Cnt;
}

// Folds the list first and grants afterwards, so each folded stack causes one AddItem call with
// one notice and one mission amount.
void UserInfo::SetRewards(const std::vector<RewardInfo>& list) {
  if (list.empty()) return;
  // Each reward's replacement when it has one; counts of 0 or less dropped; stacks folded.
  std::vector<RewardInfo> merged;
  for (const RewardInfo& raw : list) {
    const RewardInfo& r = raw.Change ? *raw.Change : raw;
    if (r.Cnt <= 0) continue;
    // Entries fold when the index matches and neither has a serial or options: 5 and 3 of the same
    // item become one grant of 8. An entry with a serial stands for one particular piece and has
    // to stay separate.
    auto same = std::find_if(merged.begin(), merged.end(), [&](const RewardInfo& m) {
      return r.SEQ == 0 && m.SEQ == 0 && m.Idx == r.Idx && m.Options.empty() && r.Options.empty();
    });
    if (same != merged.end())
      same->Cnt += r.Cnt;
    else
      merged.push_back(r);
  }
  // A set, so ten granted chips still cause one check per page. The checks run after the last
  // grant and so see the final counts.
  std::set<EContentType> keys;
  for (const RewardInfo& r : merged) {
    const TItemInfoData* rec = m_tdata ? m_tdata->Get_TItemInfo(r.Idx) : nullptr;
    UItem& item = AddItem(r.Idx, r.Cnt, r.SEQ);
    const EItemType type = rec ? rec->Type : EItemType::Etc;
    if (type == EItemType::Equip && item.IsEquip()) {
      auto& equip = static_cast<UItem_Equip&>(item);
      // Options are written by position and replace what the piece held there; positions beyond
      // the reward's list keep their options.
      for (std::size_t k = 0; k < r.Options.size(); ++k) equip.CurrentOptions[static_cast<int>(k)] = r.Options[k];
    }
    switch (type) {
      case EItemType::Coin:
        keys.insert({EContentType::Bunker_Upgrade, EContentType::Bunker_Traning, EContentType::Unit_Upgrade});
        break;
      case EItemType::UnitUP: keys.insert({EContentType::Bunker_Traning, EContentType::Unit_Upgrade}); break;
      case EItemType::SkinUP: keys.insert({EContentType::Bunker_Traning, EContentType::Unit_Skin}); break;
      // Equipment parts: the bunker page and the equipment level-up, whose listeners the bunker
      // page's check does not reach.
      case EItemType::EquipUP: keys.insert({EContentType::Bunker_Upgrade, EContentType::Equip_Upgrade}); break;
      case EItemType::Equip: keys.insert(EContentType::MyItem_Equip); break;
      case EItemType::Chip: keys.insert({EContentType::MyItem_Chip, EContentType::MyItem_Mix}); break;
      case EItemType::ShieldUP: keys.insert(EContentType::HQ_Shield_Upgrade); break;
      default: break;
    }
  }
  if (m_hooks.CheckAlram)
    for (EContentType key : keys) m_hooks.CheckAlram(key);
}

// --- Equipment positions ---------------------------------------------------------------------

int32_t UserInfo::GetEquipLV(EEquipType pos) const {
  const auto it = Bunker.Equip.find(pos);
  return it != Bunker.Equip.end() ? it->second.LV : 0;
}

// Creates the record when it is missing; GetEquipLV is the variant that reports level 0 and adds
// nothing.
UEquip& UserInfo::GetEquip(EEquipType pos) {
  auto it = Bunker.Equip.find(pos);
  if (it != Bunker.Equip.end()) return it->second;
  UEquip& e = Bunker.Equip[pos];
  e.Pos = pos;
  return e;
}

// True means the position is still in the running, not that it buys a level: now may lie above
// checklv, and the caller buys when the two are equal. A null price costs nothing. expcnt is
// compared with the material price.
bool UserInfo::Check_Virtual_LVUP(const PriceInfo* gold, const PriceInfo* mat, int now, int checklv, int max,
                                  int64_t expcnt, int64_t goldcnt, bool IsEnd) {
  if (now < checklv || now >= max || IsEnd) return false;
  if (gold != nullptr && goldcnt < gold->Cnt) return false;
  if (mat != nullptr && expcnt < mat->Cnt) return false;
  return true;
}

// Plans level-ups for all positions on local budgets, lowest level first, and changes nothing on
// the player. With 100 coins, a price of 40 per level, no material price and positions at 1, 1 and
// 2, round 1 raises the first two and leaves 20 coins. The third cannot meet 40 and ends, round 2
// ends the others, and the plan is 2, 2, 2 for 80 coins.
void UserInfo::Equip_Check_LVUP_ALL(std::map<EEquipType, int>& sendLV, std::map<EEquipType, int>& SendCnt,
                                    std::map<EEquipType, int64_t>& SendExp, int64_t& SendGold) const {
  sendLV.clear();
  SendCnt.clear();
  SendExp.clear();
  SendGold = 0;
  if (m_tdata == nullptr || Bunker.Equip.empty()) return;
  // The trial state of one position: level is the level reached in the plan, ups the levels gained
  // and used the material spent. An ended position takes no further part.
  struct Plan {
    EEquipType pos;
    int level;
    int max;
    int ups = 0;
    int64_t used = 0;
    bool ended;
  };
  int64_t gold = GetItemCnt(kCoinItem);
  // One budget per material item, shared by every position that uses it, like the coins.
  std::map<int32_t, int64_t> materials;
  auto budget = [&](int32_t matIdx) -> int64_t& {
    auto it = materials.find(matIdx);
    if (it == materials.end()) it = materials.emplace(matIdx, GetItemCnt(matIdx)).first;
    return it->second;
  };
  std::vector<Plan> plans;
  int L = INT32_MAX;
  for (const auto& [pos, equip] : Bunker.Equip) {
    // Position 1 gives content value 3000 and position 6 gives 3005. A locked position starts out
    // ended and so gains nothing.
    const auto content = static_cast<EContentType>(static_cast<int>(pos) + 2999);
    const bool locked = m_hooks.IsLockContent ? m_hooks.IsLockContent(content) : false;
    plans.push_back(Plan{pos, equip.LV, m_tdata->Get_MaxLV_Equip(pos), 0, 0, locked});
    L = std::min(L, equip.LV);
  }
  int64_t goldUsed = 0;
  auto anyOpen = [&] { return std::any_of(plans.begin(), plans.end(), [](const Plan& p) { return !p.ended; }); };
  // One round per level. L grows each time, so a position finally runs out of budget, reaches its
  // top level or finds no row, and the loop ends.
  while (anyOpen()) {
    for (Plan& p : plans) {
      if (p.ended) continue;
      const TUpgrade_EquipData* rec = m_tdata->Get_TUpgrade_Equip(p.pos, L);
      const PriceInfo* goldPrice = PriceAt(rec, 0);
      const PriceInfo* matPrice = PriceAt(rec, 1);
      const int64_t mat = matPrice ? budget(matPrice->Value) : 0;
      if (rec == nullptr || !Check_Virtual_LVUP(goldPrice, matPrice, p.level, L, p.max, mat, gold, p.ended)) {
        p.ended = true;
      } else if (p.level == L) {
        ++p.ups;
        ++p.level;
        if (goldPrice) {
          gold -= goldPrice->Cnt;
          goldUsed += goldPrice->Cnt;
        }
        if (matPrice) {
          // budget returns a reference, so positions sharing this material see the reduced amount
          // within the same round.
          budget(matPrice->Value) -= matPrice->Cnt;
          p.used += matPrice->Cnt;
        }
      }
    }
    // Raised after all positions had their turn, so those behind catch up before any goes further.
    ++L;
  }
  for (const Plan& p : plans) {
    // Positions without a gain are left out, so an empty SendCnt tells Equip_LVUP_All that nothing
    // was affordable.
    if (p.ups <= 0) continue;
    sendLV[p.pos] = p.level;
    SendCnt[p.pos] = p.ups;
    SendExp[p.pos] = p.used;
  }
  SendGold = goldUsed;
}

// Checks and sends but spends nothing; ApplyEquipLvUp does the spending. At the top level the
// player gets a message and CB is not called.
void UserInfo::Equip_LVUP(EEquipType pos, std::function<void(int)> CB) {
  const int level = GetEquip(pos).LV;
  const int max = m_tdata ? m_tdata->Get_MaxLV_Equip(pos) : 0;
  // Without tables max is 0, so this return also covers the table access that follows.
  if (level >= max) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_MAX_LEVEL);
    return;
  }
  const TUpgrade_EquipData* rec = m_tdata->Get_TUpgrade_Equip(pos, level);
  if (rec != nullptr)
    for (const PriceInfo& price : rec->Price)
      if (!CheckPrice(price)) {
        if (CB) CB(ERROR_EQUIP_LV_ITEM);
        return;
      }
  if (m_hooks.SendEquipLvUp) m_hooks.SendEquipLvUp(pos, std::move(CB));
}

void UserInfo::Equip_LVUP_All(std::function<void(int)> CB) {
  bool anyBelow = false;
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    // GetEquip creates the record of a position that has none, so the plan made below covers all
    // six positions.
    if (m_tdata && GetEquip(pos).LV < m_tdata->Get_MaxLV_Equip(pos)) anyBelow = true;
  }
  if (!anyBelow) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_MAX_LEVEL);
    return;
  }
  std::map<EEquipType, int> sendLV, sendCnt;
  std::map<EEquipType, int64_t> sendExp;
  int64_t sendGold = 0;
  Equip_Check_LVUP_ALL(sendLV, sendCnt, sendExp, sendGold);
  if (sendCnt.empty()) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_NOTHING_AFFORDABLE);
    return;
  }
  if (m_hooks.SendEquipLvUpAll) m_hooks.SendEquipLvUpAll(sendLV, sendCnt, sendExp, sendGold, std::move(CB));
}

// The prices are read from the row of the level being left, so the level goes up after the
// payment: going from 4 to 5 costs what row 4 says.
void UserInfo::ApplyEquipLvUp(EEquipType pos) {
  UEquip& equip = GetEquip(pos);
  if (const TUpgrade_EquipData* rec = m_tdata ? m_tdata->Get_TUpgrade_Equip(pos, equip.LV) : nullptr)
    for (const PriceInfo& price : rec->Price) UseItem(price.Value, price.Cnt);
  ++equip.LV;
  if (m_hooks.CheckAlram) m_hooks.CheckAlram(EContentType::Equip_Upgrade);
}

void UserInfo::ApplyEquipLvUpAll(const std::map<EEquipType, int>& sendLV, const std::map<EEquipType, int64_t>& SendExp,
                                 int64_t SendGold) {
  // SendGold may be 0, in which case UseItem does nothing.
  UseItem(kCoinItem, SendGold);
  for (const auto& [pos, used] : SendExp) {
    const TUpgrade_EquipData* rec = m_tdata ? m_tdata->Get_TUpgrade_Equip(pos, GetEquip(pos).LV) : nullptr;
    if (const PriceInfo* mat = PriceAt(rec, 1)) UseItem(mat->Value, used);
  }
  // Has to come after the payments, because the loop above finds the material through the row of
  // the level held so far.
  for (const auto& [pos, lv] : sendLV) GetEquip(pos).LV = lv;
  if (m_hooks.CheckAlram) m_hooks.CheckAlram(EContentType::Equip_Upgrade);
}

// One position below its top level that can pay its full price is enough. A position without a
// record counts as level 0, and none is created.
bool UserInfo::IsEquipLvUpAlram() const {
  if (m_tdata == nullptr) return false;
  for (int p = 1; p <= 6; ++p) {
    const auto pos = static_cast<EEquipType>(p);
    auto it = Bunker.Equip.find(pos);
    const int level = it == Bunker.Equip.end() ? 0 : it->second.LV;
    if (level >= m_tdata->Get_MaxLV_Equip(pos)) continue;
    const TUpgrade_EquipData* rec = m_tdata->Get_TUpgrade_Equip(pos, level);
    if (rec == nullptr) continue;
    if (std::all_of(rec->Price.begin(), rec->Price.end(), [&](const PriceInfo& pr) { return CheckPrice(pr); }))
      return true;
  }
  return false;
}

// --- Bunker options and skin skills ----------------------------------------------------------

int32_t UserInfo::GetSkinLV(int32_t idx) const {
  auto it = Skin.find(idx);
  return it == Skin.end() ? 0 : it->second;
}

// Needs both an option with steps left at the current bunker level and enough items for every
// price of that level's row.
bool UserInfo::IsBunkerUpgradeAlram() const {
  const TUpgrade_BunkerData* rec = m_tdata ? m_tdata->Get_TUpgrade_Bunker(Bunker.LV) : nullptr;
  if (rec == nullptr) return false;
  bool stepsLeft = false;
  for (std::size_t i = 0; i < Bunker.Upgrade.size(); ++i)
    if (Bunker.Upgrade[i] < rec->Cnt[i]) stepsLeft = true;
  if (!stepsLeft) return false;
  return std::all_of(rec->Price.begin(), rec->Price.end(), [&](const PriceInfo& pr) { return CheckPrice(pr); });
}

// A skin the player does not have is looked up at level 0, so it too can raise the alert. The
// upgrade row is chosen by the skin's grade and its current level.
bool UserInfo::IsBunkerSkinAlram(ESkinType type) const {
  const auto* skins = m_tdata ? m_tdata->Get_TSkinInfos(type) : nullptr;
  if (skins == nullptr || skins->empty()) return false;
  for (const TSkinInfoData* skin : *skins) {
    const int32_t lv = GetSkinLV(skin->Idx);
    if (lv >= skin->MaxLevel) continue;
    const TUpgrade_SkinData* up = m_tdata->Get_TUpgrade_Skin(skin->Grade, lv);
    if (up != nullptr && GetItemCnt(skin->UpgradeItem) >= up->Price) return true;
  }
  return false;
}

// Sums one option over the levels below lv, each with its full step count, plus the steps bought
// so far. If rows 1 to 3 give 2 per step and have 5 steps, then lv 3 with the bunker at 3 and 3
// steps bought gives 10 + 10 + 6 = 26.
float UserInfo::Get_Bunker_OptionValue(int lv, int pos, EOptionType type) const {
  if (m_tdata == nullptr) return 0.0f;
  float sum = 0.0f;
  auto add = [&](const TUpgrade_BunkerData& rec, const std::array<int32_t, 3>& counts) {
    for (std::size_t i = 0; i < rec.Option.size(); ++i)
      if (rec.Option[i].Atk == pos && rec.Option[i].Type == type) sum += rec.Option[i].Value * static_cast<float>(counts[i]);
  };
  for (int L = 1; L < lv; ++L)
    if (const TUpgrade_BunkerData* rec = m_tdata->Get_TUpgrade_Bunker(L)) {
      std::array<int32_t, 3> full{rec->Cnt[0], rec->Cnt[1], rec->Cnt[2]};
      add(*rec, full);
    }
  // The steps bought so far always belong to the bunker's own level.
  if (const TUpgrade_BunkerData* rec = m_tdata->Get_TUpgrade_Bunker(Bunker.LV)) add(*rec, Bunker.Upgrade);
  return sum;
}

void UserInfo::Bunker_Option_LVUP(int idx, std::function<void(int, bool)> CB) {
  if (idx < 0 || idx >= static_cast<int>(Bunker.Upgrade.size())) {
    engine::Log::Warn("[User] bunker option {} out of range, nothing sent", idx);
    return;
  }
  const TUpgrade_BunkerData* rec = m_tdata ? m_tdata->Get_TUpgrade_Bunker(Bunker.LV) : nullptr;
  const auto i = static_cast<std::size_t>(idx);
  if (rec == nullptr || Bunker.Upgrade[i] >= rec->Cnt[i]) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_BUNKER_STEPS_DONE);
    return;
  }
  for (const PriceInfo& price : rec->Price)
    if (!CheckPrice(price)) {
      if (CB) CB(ERROR_BUNKER_LV_ITEM, false);
      return;
    }
  // Asked once before sending and again in the answer, since the tutorial can have moved on while
  // the request was under way.
  auto atTutoStep = [this] { return m_hooks.IsTuto && m_hooks.IsTuto(TUTO_TRAINING, 3); };
  if (atTutoStep() && m_hooks.TutoEndCall) m_hooks.TutoEndCall();
  if (!m_hooks.SendBunkerOptionLvUp) return;
  // Sends the step to be reached, so with 2 steps bought it sends 3. The answer uses this object,
  // which therefore has to live until the answer arrives.
  m_hooks.SendBunkerOptionLvUp(idx, Bunker.Upgrade[i] + 1, [this, atTutoStep, CB = std::move(CB)](int result, bool up) {
    if (atTutoStep() && m_hooks.TutoNext) m_hooks.TutoNext();
    if (CB) CB(result, up);
  });
}

// Pays with the row of the old level, then takes over the level and steps handed in. The result
// tells whether the bunker rose a level or merely gained a step.
bool UserInfo::ApplyBunkerOptionLvUp(int32_t newLV, const std::array<int32_t, 3>& steps) {
  const int32_t before = Bunker.LV;
  if (const TUpgrade_BunkerData* rec = m_tdata ? m_tdata->Get_TUpgrade_Bunker(before) : nullptr)
    for (const PriceInfo& price : rec->Price) UseItem(price.Value, price.Cnt);
  const int tableMax = m_tdata ? m_tdata->Get_MaxLV_Bunker() : 0;
  const int max = tableMax > 0 ? tableMax : INT32_MAX;
  // This branch needs a limit from the table, since without one max is INT32_MAX and cannot be
  // exceeded. The table pointer used below is therefore not null.
  if (newLV > max) {
    // Beyond the table the top level is shown complete, as the bunker reader does.
    Bunker.LV = max;
    if (const auto* top = m_tdata->Get_TUpgrade_Bunker(max))
      for (std::size_t i = 0; i < Bunker.Upgrade.size(); ++i) Bunker.Upgrade[i] = top->Cnt[i];
  } else {
    Bunker.LV = newLV;
    Bunker.Upgrade = steps;
  }
  if (m_hooks.CheckAlram) m_hooks.CheckAlram(EContentType::Training_Upgrade);
  return Bunker.LV > before;
}

bool UserInfo::Bunker_SkinSkill_FindEquipped(const DIC_SkinSkill& dic, int idx, int& pos, int& posIdx) {
  pos = 0;
  posIdx = 0;
  // Empty slots hold 0 or less, so such an index would match a free slot and be reported as
  // equipped.
  if (idx <= 0) return false;
  for (const auto& [key, list] : dic) {
    auto it = std::find(list.begin(), list.end(), idx);
    if (it == list.end()) continue;
    pos = key;
    posIdx = static_cast<int>(it - list.begin());
    return true;
  }
  return false;
}

// The skill in a group's first slot decides which unit the group belongs to, so a group with an
// empty first slot is passed over. The list is returned as a copy.
std::optional<std::pair<int, std::vector<int32_t>>> UserInfo::Bunker_SkinSkill_FindSameUnitGroup(
    const DIC_SkinSkill& dic, int unitIdx) const {
  if (m_tdata == nullptr) return std::nullopt;
  for (const auto& [key, list] : dic) {
    if (list.empty() || list[0] <= 0) continue;
    const TItemOptionInfoData* rec = m_tdata->GetItemOptionInfo(list[0]);
    if (rec != nullptr && !rec->Options.empty() && rec->Options[0].Unit == unitIdx) return std::pair{key, list};
  }
  return std::nullopt;
}

// A group counts as empty when its first slot is, the same rule FindSameUnitGroup uses; posIdx
// stays 0 because the first slot is the one to fill.
bool UserInfo::Bunker_SkinSkill_FindEmptyGroup(const DIC_SkinSkill& dic, int& pos, int& posIdx) {
  pos = 0;
  posIdx = 0;
  for (const auto& [key, list] : dic)
    if (!list.empty() && list[0] <= 0) {
      pos = key;
      return true;
    }
  return false;
}

// Works as a switch. A skill already in a slot is sent with equipIdx 0 for that slot, which clears
// it; any other skill is given a free slot and sent with its own index.
void UserInfo::Bunker_SkinSkill_Change(const TItemOptionInfoData& data, std::function<void(int)> CB) {
  const DIC_SkinSkill& dic = Bunker.SkinSkill;
  int pos = 0, posIdx = 0, equipIdx = 0;
  auto noSlot = [&] {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_NO_SKINSKILL_SLOT);
    if (CB) CB(0);
  };
  if (!Bunker_SkinSkill_FindEquipped(dic, data.Idx, pos, posIdx)) {
    equipIdx = data.Idx;
    const int unit = data.Options.empty() ? -1 : data.Options[0].Unit;
    if (auto group = Bunker_SkinSkill_FindSameUnitGroup(dic, unit)) {
      const auto& list = group->second;
      auto freeSlot = std::find_if(list.begin(), list.end(), [](int32_t v) { return v <= 0; });
      // Skills of one unit stay in one group, so a full group ends the attempt even if another
      // group is empty.
      if (freeSlot == list.end()) return noSlot();
      pos = group->first;
      posIdx = static_cast<int>(freeSlot - list.begin());
    } else if (!Bunker_SkinSkill_FindEmptyGroup(dic, pos, posIdx)) {
      return noSlot();
    }
  }
  if (m_hooks.SendBunkerSkinSkillChange) m_hooks.SendBunkerSkinSkillChange(pos, posIdx, equipIdx, std::move(CB));
}

// --- Heroes ----------------------------------------------------------------------------------

int32_t UserInfo::GetUnitLV(int32_t idx) {
  // 0 means that the hero has no row or that the player's level has not reached OpenLV. Past that
  // point the hero's record is created if it is missing.
  const TUnitInfoData* rec = m_tdata ? m_tdata->Get_TUnitInfo(idx) : nullptr;
  if (rec == nullptr || LV < rec->OpenLV) return 0;
  return GetUnit(idx).LV;
}

void UserInfo::Unit_LVUP(int32_t unitIdx, std::function<void(int)> CB) {
  const int32_t level = GetUnitLV(unitIdx);
  const int max = m_tdata ? m_tdata->Get_MaxLV_Unit() : 0;
  if (level >= max) {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_MAX_LEVEL);
    return;
  }
  const TUpgrade_UnitData* rec = m_tdata->Get_TUpgrade_Unit(level);
  // The same list is checked here and handed to the send hook, so the request carries the prices
  // that were tested. Without a row the list is empty and nothing has to be paid.
  std::vector<PriceInfo> prices = rec ? rec->GetPrices(*m_tdata, unitIdx) : std::vector<PriceInfo>{};
  for (const PriceInfo& price : prices)
    if (!CheckPrice(price)) {
      if (CB) CB(ERROR_UNIT_LV_ITEM);
      return;
    }
  auto atTutoStep = [this] { return m_hooks.IsTuto && m_hooks.IsTuto(TUTO_UNIT_UPGRADE, 3); };
  if (atTutoStep() && m_hooks.TutoEndCall) m_hooks.TutoEndCall();
  if (!m_hooks.SendUnitLvUp) return;
  m_hooks.SendUnitLvUp(unitIdx, prices, [this, atTutoStep, CB = std::move(CB)](int result) {
    if (atTutoStep() && m_hooks.TutoNext) m_hooks.TutoNext();
    if (CB) CB(result);
  });
}

bool UserInfo::IsEquipUnitSkinSkill(int32_t skinIdx) const {
  // 0 marks a free slot, so without the test for a positive index an empty slot would count as a
  // worn skin.
  return skinIdx > 0 && std::find(UnitSkinSkill.begin(), UnitSkinSkill.end(), skinIdx) != UnitSkinSkill.end();
}

void UserInfo::Unit_SkinSkill_Change(const TSkinInfoData& skinData, const TItemOptionInfoData& data,
                                     std::function<void(int)> CB) {
  // skin and skill stay 0 when the skin is already worn, so the request clears that slot.
  // Otherwise the first free slot is sent with both indexes.
  int slot = -1, skin = 0, skill = 0;
  auto worn = std::find(UnitSkinSkill.begin(), UnitSkinSkill.end(), skinData.Idx);
  if (skinData.Idx > 0 && worn != UnitSkinSkill.end()) {
    slot = static_cast<int>(worn - UnitSkinSkill.begin());
  } else if (auto free = std::find(UnitSkinSkill.begin(), UnitSkinSkill.end(), 0); free != UnitSkinSkill.end()) {
    slot = static_cast<int>(free - UnitSkinSkill.begin());
    skin = skinData.Idx;
    skill = data.Idx;
  } else {
    if (m_hooks.MsgNotice) m_hooks.MsgNotice(MSG_NO_SKINSKILL_SLOT);
    if (CB) CB(0);
    return;
  }
  if (m_hooks.SendUnitSkinSkillChange) m_hooks.SendUnitSkinSkillChange(slot, skin, skill, std::move(CB));
}

// --- Decks -----------------------------------------------------------------------------------

UDeck& UserInfo::GetDeckInfo(int32_t idx) {
  // A negative index stands for the deck currently chosen on the client. A deck that does not
  // exist yet is created.
  if (idx < 0) idx = ChangeDeck;
  auto it = Deck.find(idx);
  if (it != Deck.end()) return it->second;
  UDeck& deck = Deck[idx];
  deck.Idx = idx;
  return deck;
}

void UserInfo::SelectDeck(int32_t idx, std::function<void(int)> CB) {
  ChangeDeck = idx;
  CheckDeckChange(std::move(CB));
}

// ChangeDeck is the choice made on the client and DeckIdx the deck last read as chosen. When they
// agree nothing is sent and CB is not called; DeckIdx is not changed here.
void UserInfo::CheckDeckChange(std::function<void(int)> CB) {
  if (DeckIdx == ChangeDeck) return;
  if (m_hooks.SendDeckChange) m_hooks.SendDeckChange(DeckIdx, ChangeDeck, std::move(CB));
}

bool UserInfo::IsOpenPreset(int slot) const {
  if (slot < 0 || slot >= GetMaxPresetCnt()) return false;
  // A shop index below 1 marks a preset that is open from the start; the others open once that
  // shop entry has been bought.
  const int s = PresetOpenShopIdx[static_cast<std::size_t>(slot)];
  if (s < 1) return true;
  return GetShopBuyCnt(s) > 0;
}

int UserInfo::GetOpenPresetCnt() const {
  int n = 0;
  for (int slot = 0; slot < GetMaxPresetCnt(); ++slot) n += IsOpenPreset(slot) ? 1 : 0;
  return n;
}

// Finds a preset using the chip and prefers one other than the current deck. A chip in presets 0
// and 2 with DeckIdx 0 gives 2, one in preset 0 alone gives 0, and -1 means it is used in no open
// preset.
int UserInfo::IsUseChip(int32_t chipIdx) {
  if (chipIdx == 0) return -1;
  const TItemInfoData* rec = m_tdata ? m_tdata->Get_TItemInfo(chipIdx) : nullptr;
  if (rec == nullptr) return -1;
  const auto pos = static_cast<EEquipType>(rec->Value[0]);
  int remembered = -1;
  for (int i = 0; i < GetMaxPresetCnt(); ++i) {
    if (!IsOpenPreset(i)) continue;
    const auto& chips = GetDeckInfo(i).GetChips(pos);
    if (std::find(chips.begin(), chips.end(), chipIdx) == chips.end()) continue;
    if (i != DeckIdx) return i;
    remembered = i;
  }
  return remembered;
}

int UserInfo::IsUseEquip(int32_t equipIdx, int64_t equipUid) {
  if (equipIdx == 0) return -1;
  const TItemInfoData* rec = m_tdata ? m_tdata->Get_TItemInfo(equipIdx) : nullptr;
  if (rec == nullptr) return -1;
  const auto pos = static_cast<EEquipType>(rec->Value[0]);
  // Index and serial must both match, so another piece of the same kind in a preset does not
  // count.
  const std::pair<int32_t, int64_t> piece{equipIdx, equipUid};
  int remembered = -1;
  for (int i = 0; i < GetMaxPresetCnt(); ++i) {
    if (!IsOpenPreset(i) || GetDeckInfo(i).GetEquipment(pos) != piece) continue;
    if (i != DeckIdx) return i;
    remembered = i;
  }
  return remembered;
}

// --- Records ---------------------------------------------------------------------------------

UUnit& UserInfo::GetUnit(int32_t idx) {
  UUnit& unit = Units[idx];
  unit.Idx = idx;
  return unit;
}

// --- Readers ---------------------------------------------------------------------------------

int UserInfo::READ_RES_USER_INFO_ALL(const MsgPackNode& res) {
  if (!RequireArray(res, "USER_INFO")) return -1;
  // &= evaluates its right side even after a failure, so one bad section lowers the result to -1
  // but does not keep the later sections from being read.
  bool ok = true;
  // Element order of the answer.
  ok &= READ_RES_USERINFO(res.Item(0));
  ok &= READ_RES_BUNKERINFO(res.Item(1));
  ok &= READ_RES_SHIELDINFO(res.Item(2));
  ok &= READ_RES_UNITINFO(res.Item(3));
  ok &= READ_RES_SKININFO(res.Item(4));
  ok &= READ_RES_SKINSKILLINFO(res.Item(5));
  ok &= READ_RES_EQUIPINFO(res.Item(6));
  ok &= READ_RES_DECKINFO(res.Item(7));
  ok &= READ_RES_STAGEINFO(res.Item(8));
  ok &= READ_RES_STAGE_REWARDINFO(res.Item(9));
  ok &= READ_RES_ITEMINFO(res.Item(10), true);
  ok &= READ_RES_BUYINFO_DATA(res.Item(11));
  ok &= READ_RES_TIMEDEAL_DATA(res.Item(12));
  return ok ? 0 : -1;
}

bool UserInfo::READ_RES_USERINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "USERINFO";
  if (!RequireMap(res, ctx)) return false;
  bool ok = true;
  ok &= res.ReadField("lvl", LV, ctx);
  ok &= res.ReadField("nickname", Name, ctx);
  const MsgPackNode nick = res.FindObject("change_nick");
  // A missing field means a name change is available; when the field is there, just the value 1
  // does.
  if (!nick.Exists()) {
    IsNickChange = true;
  } else {
    int64_t v = 0;
    if (nick.Read(v) == MsgPackRead::Ok)
      IsNickChange = v == 1;
    else
      ok &= res.ReadField("change_nick", v, ctx);
  }
  // Read into a local, so the profile changes through SetProfile and just when the field could be
  // read. A failed read keeps the icon held so far.
  int32_t icon = Info[EProfilePos::Icon];
  if (res.ReadField("profile_icon", icon, ctx))
    SetProfile(EProfilePos::Icon, icon);
  else
    ok = false;
  int32_t frame = Info[EProfilePos::Frame];
  if (res.ReadField("profile_frame", frame, ctx))
    SetProfile(EProfilePos::Frame, frame);
  else
    ok = false;
  ok &= res.ReadField("iap_count", iap_count, ctx);
  return ok;
}

// The record is positional: level, three option steps, then the cannon skin and the bunker skin.
// If the level cannot be read, the rest is left alone.
bool UserInfo::READ_RES_BUNKERINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "BUNKERINFO";
  if (!RequireArray(res, ctx)) return false;
  int32_t a = Bunker.LV;
  if (!ReadAt(res, 0, a, ctx)) return false;
  // Without a bunker table (not loaded yet) the level is taken as sent.
  const int tableMax = m_tdata ? m_tdata->Get_MaxLV_Bunker() : 0;
  const int max = tableMax > 0 ? tableMax : INT32_MAX;
  bool ok = true;
  // With a table ending at 10, a sent level of 12 becomes 10 with every step of row 10 done, and
  // the sent steps are not read.
  if (a > max) {
    Bunker.LV = max;
    if (const auto* rec = m_tdata->Get_TUpgrade_Bunker(max))
      for (std::size_t i = 0; i < Bunker.Upgrade.size() && i < rec->Cnt.size(); ++i) Bunker.Upgrade[i] = rec->Cnt[i];
  } else {
    Bunker.LV = a;
    for (std::size_t i = 0; i < Bunker.Upgrade.size(); ++i) ok &= ReadAt(res, i + 1, Bunker.Upgrade[i], ctx);
  }
  ok &= ReadAt(res, 4, Bunker.Skin[ESkinType::Cannon], ctx);
  ok &= ReadAt(res, 5, Bunker.Skin[ESkinType::Bunker], ctx);
  return ok;
}

bool UserInfo::READ_RES_UNITINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "UNITINFO";
  if (!RequireArray(res, ctx)) return false;
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    int32_t idx = 0;
    if (!ReadAt(e, 0, idx, ctx)) {
      ok = false;
      continue;
    }
    // The hero list is not cleared beforehand, so heroes the answer does not name keep their
    // records.
    UUnit& unit = GetUnit(idx);
    ok &= ReadAt(e, 1, unit.LV, ctx);
    ok &= ReadAt(e, 2, unit.Skin, ctx);
  }
  return ok;
}

bool UserInfo::READ_RES_SKININFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "SKININFO";
  if (!RequireArray(res, ctx)) return false;
  Skin.clear();
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    int32_t idx = 0, lv = 0;
    // Both numbers are read before anything is stored, so a broken record leaves no skin with a
    // made-up level.
    if (ReadAt(e, 0, idx, ctx) && ReadAt(e, 1, lv, ctx))
      Skin[idx] = lv;
    else
      ok = false;
  }
  return ok;
}

bool UserInfo::READ_RES_SKINSKILLINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "SKINSKILLINFO";
  if (!RequireArray(res, ctx)) return false;
  UnitSkinSkill.fill(0);
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    int32_t slot = 0, skin = 0;
    if (!ReadAt(e, 1, slot, ctx) || !ReadAt(e, 2, skin, ctx)) {
      ok = false;
      continue;
    }
    // Skins that are unknown or not for units are passed over without failing the read. Without
    // tables the kind cannot be checked and the skin is taken as sent.
    if (m_tdata != nullptr) {
      const TSkinInfoData* rec = m_tdata->Get_TSkinInfo(skin);
      if (rec == nullptr || rec->Type != ESkinType::Unit) continue;
    }
    // A slot the answer should never name is skipped like a skin of another kind.
    if (slot < 0 || slot >= static_cast<int32_t>(UnitSkinSkill.size())) {
      engine::Log::Warn("[User] {}: slot {} out of range, skipped", ctx, slot);
      continue;
    }
    UnitSkinSkill[static_cast<std::size_t>(slot)] = skin;
  }
  return ok;
}

bool UserInfo::READ_RES_EQUIPINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "EQUIPINFO";
  if (!RequireMap(res, ctx)) return false;
  bool ok = true;
  for (int p = 1; p <= 6; ++p) ok &= res.ReadField(fmt::format("equip_{}", p), GetEquip(static_cast<EEquipType>(p)).LV, ctx);
  return ok;
}

bool UserInfo::READ_RES_DECKINFO(const MsgPackNode& res) {
  constexpr std::string_view ctx = "DECKINFO";
  if (!RequireArray(res, ctx)) return false;
  Deck.clear();
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    int32_t idx = 0;
    if (!e.ReadField("deck_idx", idx, ctx)) {
      ok = false;
      continue;
    }
    UDeck& deck = GetDeckInfo(idx);
    deck.Idx = idx;
    int32_t choose = 0;
    ok &= e.ReadField("choose", choose, ctx);
    // If no deck is marked as chosen, DeckIdx keeps its earlier value.
    if (choose > 0) DeckIdx = idx;
    const MsgPackNode items = e.FindObject("equip_item");
    const MsgPackNode chips = e.FindObject("equip_chip");
    if (!items.Exists() || !chips.Exists()) {
      engine::Log::Warn("[User] {}: deck {} without equip_item or equip_chip", ctx, idx);
      ok = false;
    }
    for (int k = 1; k <= 6; ++k) {
      const auto pos = static_cast<EEquipType>(k);
      const std::string key = fmt::format("equip_{}", k);
      const MsgPackNode item = items.FindObject(key);
      if (item.Exists()) {
        auto piece = deck.GetEquipment(pos);
        ok &= item.ReadField("item_idx", piece.first, ctx);
        ok &= item.ReadField("item_seq", piece.second, ctx);
        deck.Equip[pos] = piece;
      }
      const MsgPackNode chip = chips.FindObject(key);
      if (chip.Exists()) {
        auto& sockets = deck.GetChips(pos);
        // The field names count from 1 and the sockets from 0, so slot_1 fills sockets[0].
        for (std::size_t n = 1; n <= sockets.size(); ++n) ok &= chip.ReadField(fmt::format("slot_{}", n), sockets[n - 1], ctx);
      }
    }
  }
  // The client's choice starts out equal to the one just read, so CheckDeckChange has nothing to
  // send until another deck is selected.
  ChangeDeck = DeckIdx;
  return ok;
}

bool UserInfo::READ_RES_ITEMINFO(const MsgPackNode& res, bool IsAll) {
  constexpr std::string_view ctx = "ITEMINFO";
  if (!RequireArray(res, ctx)) return false;
  // A full answer replaces the whole list and ends the life of every item object, so pointers and
  // references taken earlier no longer hold. A partial answer updates or adds the items it names.
  if (IsAll) {
    Items.clear();
    DIC_Item.clear();
    DIC_Item_SEQ.clear();
  }
  bool ok = true;
  for (const MsgPackNode& e : res.AsArray()) {
    int32_t idx = 0;
    int64_t seq = 0;
    if (!ReadAt(e, 0, idx, ctx) || !ReadAt(e, 1, seq, ctx)) {
      ok = false;
      continue;
    }
    UItem& item = GetItem(idx, seq);
    // Counts are 64-bit end to end: a currency above the 32-bit range is kept whole.
    ok &= ReadAt(e, 2, item._Cnt, ctx);
    int64_t lock = 0;
    if (ReadAt(e, 3, lock, ctx))
      item.IsLock = lock > 0;
    else
      ok = false;
    if (dynamic_cast<UItem_Time*>(&item) != nullptr) {
      // Replaces the count read from element 2, because a timed item keeps its end time in _Cnt.
      ok &= ReadAt(e, 4, item._Cnt, ctx);  // the end of validity
    } else if (auto* energy = dynamic_cast<UItem_Interval*>(&item)) {
      ok &= ReadAt(e, 4, energy->_Time, ctx);  // the time the next unit is counted from
    }
    // Options and refine counters are read for a piece that is actually held and whose record is
    // long enough to carry them.
    if (item.IsEquip() && item._Cnt > 0 && e.Length() > 5) {
      auto& equip = static_cast<UItem_Equip&>(item);
      const MsgPackNode opts = e.Item(5).FindObject("opts");
      if (opts.GetType() == MsgPackType::Array) {
        equip.CurrentOptions.clear();
        for (std::size_t k = 0; k < opts.Length(); ++k) {
          const MsgPackNode o = opts.Item(k);
          int32_t optIdx = 0;
          if (!ReadAt(o, 0, optIdx, ctx)) {
            ok = false;
            continue;
          }
          // The position in the answer is the key, so an unreadable option leaves a gap and the
          // later ones keep their places. The value is cut to a whole number: 12.7 is stored as
          // 12.
          equip.CurrentOptions[static_cast<int>(k)] = {optIdx, static_cast<int32_t>(o.Item(1).AsFloat())};
        }
      }
      ok &= ReadAt(e, 6, equip.UseShardCnt_Refine, ctx);
      ok &= ReadAt(e, 7, equip.UseStoneCnt_Break, ctx);
      ok &= ReadAt(e, 8, equip.UseShardCnt_Break, ctx);
    }
  }
  // Needed after a full read, since the raising items the energy pointed to were destroyed with
  // the old list, and after a partial one, which may have brought in the energy item itself.
  RefreshEnergyMax();
  return ok;
}
