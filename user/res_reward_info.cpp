/*
 * Works out what a list of rewards gives a player by applying each grant to a copy of the player
 * and recording it. Create_RewardInfo sends each entry through Create_Reward, which descends
 * through packages, draws and item rows until currencies, experience, stacks or single pieces
 * remain. These steps write to one shared copy, so later entries build on earlier ones, and
 * CheckReward reads the totals from it. Rows that cannot be resolved throw RewardDataError, which
 * ends the whole calculation with null. GetRewardInfos turns the records back into plain reward
 * entries.
 */
#include "user/res_reward_info.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "tables/tool_data.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "user/user_info.h"
#include "user/util/utile_class_math.h"
#include "user/util/utile_class_time.h"

namespace {

constexpr int64_t kDayMs = 86'400'000;
// Far above any real nesting of packages, draws and conversions; only a loop in the rows gets here.
constexpr int kMaxNesting = 32;

// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t Narrow(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::unique_ptr<RewardInfo> ItemEntry(int32_t idx, int64_t cnt, int64_t seq = 0) {
  auto info = std::make_unique<RewardInfo>();
  info->Type = ERewardType::Item;
  info->Idx = idx;
  info->Cnt = Narrow(cnt);
  info->SEQ = seq;
  return info;
}

// The first record of a conversion, which must be an item.
std::unique_ptr<RES_REWARD_ITEM> TakeChange(RES_REWARD_LIST& list, int idx) {
  // An empty list or a null first record is not an error here: the caller gets null and returns no
  // record for the item.
  RES_REWARD* first = list.empty() ? nullptr : list.front().get();
  if (first == nullptr) return nullptr;
  if (first->Type != ERES_REWARD_TYPE::Item || dynamic_cast<RES_REWARD_ITEM*>(first) == nullptr)
    throw RewardDataError(fmt::format("item {} converts into something that is not an item", idx));
  return std::unique_ptr<RES_REWARD_ITEM>(static_cast<RES_REWARD_ITEM*>(list.front().release()));
}

// Adds days of validity to a timed item: to its running end, or to now once it has run out.
void AddDays(UItem_Time& item, const UserInfo& user, int64_t days) {
  int64_t base = item.GetTime();
  if (base <= 0) base = user.ServerTimeMs();
  // For a timed item _Cnt holds the end of its validity in milliseconds, not an amount: 7 days
  // added to a running end move it by 604,800,000.
  item._Cnt = base + days * kDayMs;
}

}  // namespace

// --- Records ---------------------------------------------------------------------------------

std::unique_ptr<RewardInfo> RES_REWARD_GOLD::GetRewardInfo() const { return ItemEntry(static_cast<int32_t>(EItemIdx::Coin), Cnt); }
std::unique_ptr<RewardInfo> RES_REWARD_FreeCash::GetRewardInfo() const {
  return ItemEntry(static_cast<int32_t>(EItemIdx::FreeCash), Cnt);
}
std::unique_ptr<RewardInfo> RES_REWARD_CASH::GetRewardInfo() const { return ItemEntry(static_cast<int32_t>(EItemIdx::Cash), Cnt); }
std::unique_ptr<RewardInfo> RES_REWARD_EXP::GetRewardInfo() const { return ItemEntry(static_cast<int32_t>(EItemIdx::Exp), Cnt); }
std::unique_ptr<RewardInfo> RES_REWARD_ENERGY::GetRewardInfo() const {
  return ItemEntry(static_cast<int32_t>(EItemIdx::Energy), Cnt);
}

std::unique_ptr<RewardInfo> RES_REWARD_ITEM::GetRewardInfo() const {
  auto info = ItemEntry(Idx, Cnt, SEQ);
  if (Change) info->Change = std::shared_ptr<RewardInfo>(ItemEntry(Change->Idx, Change->Cnt, Change->SEQ));
  return info;
}

// --- The copy of the player ------------------------------------------------------------------

RES_REWARD_INFO::User_CloneInfo::User_CloneInfo(const UserInfo& user, engine::Random& random, engine::Settings& settings)
    : m_User(&user), m_Tables(user.GetToolData()), m_Random(&random), m_Settings(&settings) {
  // CheckLV keeps the level the player came in with, while LV may rise through AddExp, so draws
  // use the same level however much experience the rewards give. The copy holds plain pointers to
  // the player, the random source and the settings, which must outlive it.
  CheckLV = user.LV;
  LV = user.LV;
  Exp = user.Exp();
  Gold = user.GetItemCnt(static_cast<int32_t>(EItemIdx::Coin));
  FreeCash = user.GetItemCnt(static_cast<int32_t>(EItemIdx::FreeCash));
  Cash = user.GetItemCnt(static_cast<int32_t>(EItemIdx::Cash));
  Items = user.Get_Item_virtualData();
}

// Exp counts progress within the current level. If levels 1, 2 and 3 need 100, 150 and 200, a
// player at level 1 with 80 who gets 200 has 280, pays 100 and then 150, and ends at level 3 with
// 30.
void RES_REWARD_INFO::User_CloneInfo::AddExp(int add) {
  Exp += add;
  const ToolData& td = Tables();
  // The same rule as the live player: reaching the requirement pays for the level.
  while (LV < td.Get_UserMaxLV()) {
    const TUserLVInfoData* row = td.Get_TUserLVInfo(LV);
    if (row == nullptr) throw RewardDataError(fmt::format("no level row {}", LV));
    // A requirement of 0 or less stops the climb; otherwise such rows would give levels for
    // nothing.
    if (row->Exp <= 0 || Exp < row->Exp) break;
    Exp -= row->Exp;
    ++LV;
  }
}

// Stacks carry a serial of 0 or less and single pieces one above 0; the test keeps a piece with
// the same index from being taken for the stack.
UItem* RES_REWARD_INFO::User_CloneInfo::FindStack(int32_t idx) const {
  for (const auto& item : Items)
    if (item->Seq <= 0 && item->Idx == idx) return item.get();
  return nullptr;
}

UItem* RES_REWARD_INFO::User_CloneInfo::FindSingle(int64_t seq) const {
  for (const auto& item : Items)
    if (item->Seq == seq) return item.get();
  return nullptr;
}

// Counts nested calls rather than table rows: a coin inside a package already takes three, for the
// package, its entry and the item.
RES_REWARD_INFO::User_CloneInfo::Nest::Nest(const User_CloneInfo& user) : m_UserRef(user) {
  if (user.m_Tables == nullptr) throw RewardDataError("no tables");
  if (++user.m_Depth > kMaxNesting) {
    // A constructor that throws gets no destructor call, so the count is taken back by hand.
    --user.m_Depth;
    throw RewardDataError("reward rows refer to each other without end");
  }
}

RES_REWARD_INFO::User_CloneInfo::Nest::~Nest() { --m_UserRef.m_Depth; }

// --- Building the outcome --------------------------------------------------------------------

std::unique_ptr<RES_REWARD_INFO> RES_REWARD_INFO::Create_RewardInfo(EContentType content, const UserInfo& user,
                                                                   const std::vector<RewardInfo>& infos,
                                                                   engine::Random& random, engine::Settings& settings) {
  try {
    if (user.GetToolData() == nullptr) throw RewardDataError("no tables");
    // One copy serves all entries: an item first granted by one entry is an existing stack for the
    // next, which matters for items that keep one unit and convert the rest.
    User_CloneInfo copy(user, random, settings);
    auto res = std::make_unique<RES_REWARD_INFO>();
    for (const RewardInfo& entry : infos) {
      RewardInfo info = entry;
      if (info.Type == ERewardType::Shop) {
        const TShopInfoData* shop = copy.Tables().GetShopInfo(info.Idx);
        if (shop == nullptr) throw RewardDataError(fmt::format("no shop row {}", info.Idx));
        info = shop->Reward;
      }
      RES_REWARD_GROUP group = Create_Reward_Group(content, copy, info);
      // Null records must go before the loop below dereferences them; an entry left without
      // records gets no group.
      std::erase_if(group.Rewards, [](const std::unique_ptr<RES_REWARD>& r) { return r == nullptr; });
      if (group.Rewards.empty()) continue;
      // Totals are read after the whole entry has been applied to the copy, so a package that
      // gives coins twice shows the amount after both.
      for (const auto& rew : group.Rewards) res->CheckReward(copy, *rew);
      res->Group.push_back(std::move(group));
    }
    return res;
  } catch (const RewardDataError& e) {
    engine::Log::Error("[Reward] rewards not worked out: {}", e.what());
    // Null means the calculation failed, while rewards that merely grant nothing still return an
    // object, with no groups. No partial outcome is handed out.
    return nullptr;
  }
}

RES_REWARD_GROUP RES_REWARD_INFO::Create_Reward_Group(EContentType content, User_CloneInfo& user, const RewardInfo& info) {
  RES_REWARD_GROUP group;
  group.Rewards = Create_Reward(content, user, info.Type, info.Idx, info.Cnt);
  return group;
}

RES_REWARD_LIST RES_REWARD_INFO::Create_Reward(EContentType content, User_CloneInfo& user, ERewardType type, int idx, int cnt) {
  const User_CloneInfo::Nest nest(user);
  RES_REWARD_LIST out;
  auto append = [&out](RES_REWARD_LIST more) {
    for (auto& r : more) out.push_back(std::move(r));
  };
  switch (type) {
    case ERewardType::Item: return Create_Reward_Item(content, user, idx, cnt);
    case ERewardType::Gacha:
      for (int i = 0; i < cnt; ++i) append(Create_Reward_Gacha(content, user, idx));
      return out;
    case ERewardType::Random: return Create_Reward_Random(content, user, idx, cnt);
    case ERewardType::Package: {
      const TPackageGroupData* pack = user.Tables().Get_TPackageInfo(idx);
      if (pack == nullptr) throw RewardDataError(fmt::format("no package {}", idx));
      for (int i = 0; i < cnt; ++i)
        for (const RewardInfo& r : pack->Reward) append(Create_Reward(content, user, r.Type, r.Idx, r.Cnt));
      return out;
    }
    default: return out;
  }
}

namespace {

// The prize of one draw, or null when the group has nothing to draw at the copy's level.
const TGachaData* Draw(const RES_REWARD_INFO::User_CloneInfo& user, int idx) {
  const TGachaGroupData* group = user.Tables().Get_TGachaGroup(idx);
  if (group == nullptr) throw RewardDataError(fmt::format("no gacha group {}", idx));
  const std::vector<const TGachaData*> rows = group->Get_GachaDataList(user.CheckLV);
  int64_t total = 0;
  for (const TGachaData* row : rows) total += std::max(row->m_Prob, 0);
  if (total <= 0) return nullptr;
  int64_t r = Utile_Class_Math::Get_RandomStatic(user.Rand(), 0, Narrow(total));
  for (const TGachaData* row : rows) {
    const int64_t prob = std::max(row->m_Prob, 0);
    // Walks the weights until r falls inside one: with weights 20, 0 and 30 and r at 25, the first
    // row leaves 5, the second is passed over and the third is taken. Negative weights count as 0
    // here just as in the total, or the two would disagree.
    if (r < prob) return row;
    r -= prob;
  }
  return nullptr;
}

}  // namespace

RES_REWARD_LIST RES_REWARD_INFO::Create_Reward_Gacha(EContentType content, User_CloneInfo& user, int idx) {
  const User_CloneInfo::Nest nest(user);
  const TGachaData* row = Draw(user, idx);
  if (row == nullptr) return {};
  return Create_Reward(content, user, row->m_Info.Type, row->m_Info.Idx, row->m_Info.Cnt);
}

RES_REWARD_LIST RES_REWARD_INFO::Create_Reward_Random(EContentType content, User_CloneInfo& user, int idx, int cnt) {
  const User_CloneInfo::Nest nest(user);
  const TGachaData* row = Draw(user, idx);
  if (row == nullptr) return {};
  // One draw decides the prize and the caller's count replaces the row's: a count of 5 gives five
  // of one prize, where a Gacha entry of 5 draws five times and gives each drawn row's own count.
  return Create_Reward(content, user, row->m_Info.Type, row->m_Info.Idx, cnt);
}

RES_REWARD_LIST RES_REWARD_INFO::Create_Reward_Item(EContentType content, User_CloneInfo& user, int idx, int cnt) {
  const User_CloneInfo::Nest nest(user);
  const ToolData& td = user.Tables();
  const TItemInfoData* titem = td.Get_TItemInfo(idx);
  if (titem == nullptr) throw RewardDataError(fmt::format("no item row {}", idx));
  RES_REWARD_LIST out;
  switch (titem->Type) {
    case EItemType::Coin: out.push_back(Create_Reward_Gold(EContentType::None, user, cnt)); return out;
    case EItemType::FreeCash: out.push_back(Create_Reward_BlueStone(EContentType::None, user, cnt)); return out;
    case EItemType::Cash: out.push_back(Create_Reward_RedStone(EContentType::None, user, cnt)); return out;
    case EItemType::Exp: out.push_back(Create_Reward_Exp(EContentType::None, user, cnt)); return out;
    // Value[0] of a Gacha or Random item names the draw group: the item is opened on the spot, and
    // what it yields is recorded instead of the item.
    case EItemType::Gacha:
      for (int i = 0; i < cnt; ++i)
        for (auto& r : Create_Reward_Gacha(content, user, titem->Value[0])) out.push_back(std::move(r));
      return out;
    case EItemType::Random: return Create_Reward_Random(content, user, titem->Value[0], cnt);
    case EItemType::Equip: {
      const TEquipGradeData* grade = td.Get_TEquipGradeInfo(titem->Grade);
      if (grade == nullptr) throw RewardDataError(fmt::format("no equipment grade {} for item {}", EnumToName(titem->Grade), idx));
      // Equipment whose grade has no options leaves the switch and is stacked like a plain item;
      // the rest is made piece by piece with serials.
      if (grade->OptionCnt <= 0) break;
      for (int i = 0; i < cnt; ++i) {
        // A count of 3 gives three records of 1, each with its own serial. The piece also has to
        // enter the copy, since CheckReward finds it there by that serial.
        const int64_t seq = Utile_Class_Time::GetUniqeID(user.Store());
        std::unique_ptr<UItem> piece = user.Source().CreateItem(idx, seq);
        piece->_Cnt = 1;
        user.Items.push_back(std::move(piece));
        out.push_back(std::make_unique<RES_REWARD_ITEM>(seq, idx, 1));
      }
      return out;
    }
    default: break;
  }
  return Create_Reward_Item_Stack(content, user, *titem, idx, cnt);
}

RES_REWARD_LIST RES_REWARD_INFO::Create_Reward_Item_Stack(EContentType content, User_CloneInfo& user, const TItemInfoData& titem,
                                                          int idx, int cnt) {
  const User_CloneInfo::Nest nest(user);
  // The pointer stays good while a conversion appends to Items, because the list holds owning
  // pointers and the items themselves do not move.
  UItem* stack = user.FindStack(idx);
  std::optional<RewardInfo> change = titem.Change;
  bool maxed = false;
  if (change && titem.Type == EItemType::SkinUP) {
    // A skin's material converts only once the skin can rise no further.
    const TSkinInfoData* skin = user.Tables().Get_TSkinInfo(titem.Value[0]);
    if (skin == nullptr) {
      change.reset();
    } else {
      maxed = user.Source().GetSkinLV(titem.Value[0]) >= skin->MaxLevel;
      if (!maxed) change.reset();
    }
  }
  std::unique_ptr<RES_REWARD_ITEM> changed;
  auto convert = [&](int count) -> bool {
    // Converts one for one: `count` units of this item become `count` of the target. The target
    // may convert in turn, which the nesting limit bounds.
    RES_REWARD_LIST sub = Create_Reward_Item(content, user, change->Idx, count);
    changed = TakeChange(sub, idx);
    return changed != nullptr;
  };
  if (stack != nullptr) {
    if (change) {
      // A stack that already exists is not raised when its item converts: the whole count goes
      // into the conversion.
      if (!convert(cnt)) return {};
    } else if (auto* timed = dynamic_cast<UItem_Time*>(stack)) {
      AddDays(*timed, user.Source(), cnt);
    } else {
      stack->_Cnt += cnt;
    }
  } else {
    std::unique_ptr<UItem> fresh = user.Source().CreateItem(idx, 0);
    stack = fresh.get();
    user.Items.push_back(std::move(fresh));
    if (change) {
      // The first unit of a converting item is kept and the rest converts: a count of 5 keeps 1
      // and converts 4. With the skin already at its highest level none is kept and all 5 convert.
      stack->_Cnt = maxed ? 0 : 1;
      if (!convert(maxed ? cnt : cnt - 1)) return {};
    } else if (auto* timed = dynamic_cast<UItem_Time*>(stack)) {
      AddDays(*timed, user.Source(), cnt);
    } else {
      stack->_Cnt = cnt;
    }
  }
  // The record carries the full granted count even where part of it was converted, and Change
  // tells what that part became. For a timed item the count means days.
  auto rec = std::make_unique<RES_REWARD_ITEM>(stack->Seq, stack->Idx, cnt);
  rec->Change = std::move(changed);
  RES_REWARD_LIST out;
  out.push_back(std::move(rec));
  return out;
}

std::unique_ptr<RES_REWARD> RES_REWARD_INFO::Create_Reward_Gold(EContentType /*content*/, User_CloneInfo& user, int cnt) {
  user.Gold += cnt;
  return std::make_unique<RES_REWARD_GOLD>(cnt);
}

std::unique_ptr<RES_REWARD> RES_REWARD_INFO::Create_Reward_BlueStone(EContentType /*content*/, User_CloneInfo& user, int cnt) {
  user.FreeCash += cnt;
  return std::make_unique<RES_REWARD_FreeCash>(cnt);
}

std::unique_ptr<RES_REWARD> RES_REWARD_INFO::Create_Reward_RedStone(EContentType /*content*/, User_CloneInfo& user, int cnt) {
  user.Cash += cnt;
  return std::make_unique<RES_REWARD_CASH>(cnt);
}

std::unique_ptr<RES_REWARD> RES_REWARD_INFO::Create_Reward_Exp(EContentType /*content*/, User_CloneInfo& user, int cnt) {
  user.AddExp(cnt);
  return std::make_unique<RES_REWARD_EXP>(cnt);
}

// --- Totals and entries ----------------------------------------------------------------------

void RES_REWARD_INFO::CheckReward(const User_CloneInfo& user, const RES_REWARD& rew) {
  auto has = [this](ERES_REWARD_TYPE type) {
    return std::any_of(Result.begin(), Result.end(), [type](const auto& r) { return r->Type == type; });
  };
  switch (rew.Type) {
    case ERES_REWARD_TYPE::Gold:
      if (!has(rew.Type)) Result.push_back(std::make_unique<RES_REWARD_RESULT_GOLD>(user.Gold));
      return;
    case ERES_REWARD_TYPE::FreeCash:
      if (!has(rew.Type)) Result.push_back(std::make_unique<RES_REWARD_RESULT_FreeCash>(user.FreeCash));
      return;
    case ERES_REWARD_TYPE::Cash:
      if (!has(rew.Type)) Result.push_back(std::make_unique<RES_REWARD_RESULT_CASH>(user.Cash));
      return;
    case ERES_REWARD_TYPE::Exp:
      if (!has(rew.Type)) Result.push_back(std::make_unique<RES_REWARD_RESULT_EXP>(user.LV, Narrow(user.Exp)));
      return;
    case ERES_REWARD_TYPE::Item: {
      const auto* item = dynamic_cast<const RES_REWARD_ITEM*>(&rew);
      if (item == nullptr) return;
      if (item->Change) CheckReward(user, *item->Change);
      const bool single = item->SEQ > 0;
      const bool known = std::any_of(Result.begin(), Result.end(), [&](const auto& r) {
        const auto* res = dynamic_cast<const RES_REWARD_RESULT_ITEM*>(r.get());
        if (res == nullptr) return false;
        // A piece is matched by serial and a stack by index among results without one, so two
        // pieces of the same index keep separate totals.
        return single ? res->UID == item->SEQ : res->UID <= 0 && res->Idx == item->Idx;
      });
      if (known) return;
      const UItem* held = single ? user.FindSingle(item->SEQ) : user.FindStack(item->Idx);
      if (held == nullptr) {
        engine::Log::Warn("[Reward] item {} (serial {}) granted but not in the copy; no total kept", item->Idx, item->SEQ);
        return;
      }
      Result.push_back(std::make_unique<RES_REWARD_RESULT_ITEM>(held->Seq, held->Idx, held->GetCnt()));
      return;
    }
    default: return;
  }
}

std::map<ERewardType, std::vector<RewardInfo>> RES_REWARD_INFO::GetRewardInfos(RewardMode /*datamode*/, bool IsDataSum) const {
  std::map<ERewardType, std::vector<RewardInfo>> out;
  for (const RES_REWARD_GROUP& group : Group)
    for (const auto& rew : group.Rewards) {
      std::unique_ptr<RewardInfo> info = rew ? rew->GetRewardInfo() : nullptr;
      if (info == nullptr) continue;
      std::vector<RewardInfo>& list = out[info->Type];
      if (IsDataSum && !info->Change) {
        auto same = std::find_if(list.begin(), list.end(), [&](const RewardInfo& e) {
          // Merging needs the same index and serial and no conversion on either side: 3 coins and
          // 5 coins become one entry of 8, while an entry with a Change stays apart so that its
          // conversion is not lost.
          return !e.Change && e.Idx == info->Idx && e.SEQ == info->SEQ;
        });
        if (same != list.end()) {
          // Added in 64 bits before narrowing, so a huge sum stops at the 32-bit limit instead of
          // overflowing.
          same->Cnt = Narrow(int64_t{same->Cnt} + info->Cnt);
          continue;
        }
      }
      list.push_back(std::move(*info));
    }
  return out;
}
