/*
 * Keeps locks and listener lists, and computes alarms on demand instead of storing them. Locks are
 * a snapshot in LockCheck, rebuilt as a whole; a content missing from it is unlocked. Alarms run
 * in two directions that must agree: GetAlramMainMenu leads from a content up to its menu, while
 * IsAlramContent sums a menu from the contents below. If a child is listed in only one of them,
 * its menu either ignores it or is not told of its change.
 */
#include "core/managers/content_notices.h"

#include <algorithm>
#include <initializer_list>

#include "tables/tool_data.h"

namespace {
using C = EContentType;

template <typename List>
void EraseId(List& list, int id) {
  // Ids come from one counter shared by all lists, so at most one entry matches; an unknown id or
  // 0 removes nothing.
  std::erase_if(list, [id](const auto& e) { return e.id == id; });
}
}  // namespace

void ContentNotices::Check_ContentLock(const ToolData& td, const ConditionFacts& facts) {
  // Starting from empty is what unlocks contents whose conditions are now met, since the loop only
  // adds.
  LockCheck.clear();
  for (int value = 0; value <= 5002; ++value) {
    if (value >= 4 && value <= 1000) continue;  // stage kinds end at 3; cards are never locked
    const auto content = static_cast<EContentType>(value);
    const TActiveConditionGroupData* group = td.GetActiveCondition(content, 0);
    if (group == nullptr) continue;
    // The missing condition is copied, so the map does not point into the table data.
    if (const ActiveCondition* missing = group->Get_Disable_Condition(facts)) LockCheck[content] = *missing;
  }
  // Told after the loop, so listeners see the finished map.
  Call_ContentCheck();
}

// CallAll walks a copy of the list: a listener removed during the round is still called in it, and
// one added meanwhile waits for the next round.
void ContentNotices::Call_ContentCheck() { CallAll(ContectCheckCB); }

ContentNotices::ListenerId ContentNotices::Add_ContentCheck(std::function<void()> cb) {
  // Incrementing first makes the first id 1, which leaves 0 free to mean none. The callback must
  // not be empty, because CallAll invokes it unchecked and an empty std::function throws.
  ContectCheckCB.push_back({++m_NextId, std::move(cb)});
  return m_NextId;
}

void ContentNotices::Remove_ContentCheck(ListenerId id) { EraseId(ContectCheckCB, id); }

bool ContentNotices::IsLockContent(EContentType content, bool ViewMsg) {
  if (content == C::None) return false;
  const auto it = LockCheck.find(content);
  if (it == LockCheck.end()) return false;
  // The reason is shown only for a content that is really locked, and only once a shower has been
  // set.
  if (ViewMsg && m_ShowNotice) m_ShowNotice(it->second);
  return true;
}

EContentType ContentNotices::GetAlramMainMenu(EContentType content) {
  const auto v = static_cast<int32_t>(content);
  switch (content) {
    case C::Mail: return C::Config;
    case C::ClearReward_Normal:
    case C::ClearReward_Elite: return C::ClearReward;
    case C::GoldPackage:
    case C::SilverPackage: return C::Premium;
    case C::MyItem_Chip:
    case C::MyItem_Equip: return C::Menu_Deck;
    case C::Equip_Upgrade: return C::Bunker_Upgrade;
    case C::Training_Upgrade:
    case C::Training_WeaponSkin:
    case C::Training_BunkerSkin: return C::Bunker_Traning;
    case C::Unit_Upgrade:
    case C::Unit_Skin: return C::Menu_Unit;
    case C::HQ_Shield_Upgrade: return C::Menu_HQ;
    default: break;
  }
  // The range catches what the switch left over: 3003, for example, belongs to Menu_Deck. A
  // content with no menu gets None, which ends the climb in Check_Alram.
  if (v >= 3000 && v <= 3007) return C::Menu_Deck;
  return C::None;
}

bool ContentNotices::IsAlramContent(EContentType content) {
  // Each id goes back through IsAlramContent, so a listed menu is summed from its own list in
  // turn. The search stops at the first alarm found.
  const auto anyOf = [this](std::initializer_list<int32_t> list) {
    return std::any_of(list.begin(), list.end(),
                       [this](int32_t c) { return IsAlramContent(static_cast<EContentType>(c)); });
  };
  const auto leaf = [this](EContentType c) { return m_AlarmSource ? m_AlarmSource(c) : false; };
  switch (content) {
    // A locked menu stays quiet even when a content below it alarms, so the player is not drawn to
    // something still closed. The menus from Config on skip this test.
    case C::Menu_Unit: return !IsLockContent(content, false) && anyOf({4000, 4001});
    case C::Menu_Deck:
      return !IsLockContent(content, false) && anyOf({3000, 3001, 3002, 3003, 3004, 3005, 3009, 3010, 3006, 3007});
    case C::Menu_HQ: return !IsLockContent(content, false) && anyOf({5000});
    case C::Config: return anyOf({2008, 2009});
    case C::ClearReward: return anyOf({2011, 2012});
    case C::Premium: return anyOf({2017, 2016});
    case C::Bunker_Upgrade: return anyOf({3014});
    case C::Bunker_Traning: return anyOf({3018, 3019, 3020});
    default: break;
  }
  const auto v = static_cast<int32_t>(content);
  // Leaves answered by the player's state; every other content (Notice, the six equipment
  // slots, ...) never alarms on its own.
  static constexpr int32_t kLeaves[] = {2003, 2005, 2006, 2008, 2011, 2012, 2013, 2016, 2017, 2028,
                                        3009, 3010, 3013, 3014, 3018, 3019, 3020, 4000, 4001, 5000};
  // Only listed ids reach the alarm source; without a source they answer false.
  if (std::find(std::begin(kLeaves), std::end(kLeaves), v) != std::end(kLeaves)) return leaf(content);
  return false;
}

ContentNotices::ListenerId ContentNotices::Add_AlramAction(EContentType content, AlramCB cb) {
  if (content == C::None) return 0;
  Dic_AlramChangeCB[content].push_back({++m_NextId, std::move(cb)});
  return m_NextId;
}

void ContentNotices::Remove_AlramAction(EContentType content, ListenerId id) {
  // Uses find, not the index operator, so that removing from an unknown content does not create an
  // empty list.
  const auto it = Dic_AlramChangeCB.find(content);
  if (it != Dic_AlramChangeCB.end()) EraseId(it->second, id);
}

void ContentNotices::Check_Alram(EContentType content) {
  if (content == C::None) return;
  const EContentType menu = GetAlramMainMenu(content);
  // For Unit_Skin, the listeners of Menu_Unit are told first, then its own. The climb happens
  // before the lookup below, so changes those listeners make to the subscriptions are taken into
  // account.
  if (menu != C::None) Check_Alram(menu);
  const auto it = Dic_AlramChangeCB.find(content);
  if (it == Dic_AlramChangeCB.end() || it->second.empty()) return;
  // Evaluated once, so all listeners of the round get the same value; they are told even when it
  // has not changed. With no listeners the alarm check is skipped altogether.
  CallAll(it->second, IsAlramContent(content));
}

ContentNotices::ListenerId ContentNotices::Add_ResChangeAction(int idx, ResChangeCB cb) {
  Dic_ResChangeCB[idx].push_back({++m_NextId, std::move(cb)});
  return m_NextId;
}

void ContentNotices::Remove_ResChangeAction(int idx, ListenerId id) {
  const auto it = Dic_ResChangeCB.find(idx);
  if (it != Dic_ResChangeCB.end()) EraseId(it->second, id);
}

void ContentNotices::Call_ResChange(int idx, int64_t now, int64_t max) {
  const auto it = Dic_ResChangeCB.find(idx);
  if (it == Dic_ResChangeCB.end()) return;
  // The value is passed on and not kept, so a listener added later hears nothing until the next
  // change on its channel.
  CallAll(it->second, now, max, false);
}

ContentNotices::ListenerId ContentNotices::Add_LocalizeCB(std::function<void()> cb) {
  f_RFResetLocalize.push_back({++m_NextId, std::move(cb)});
  return m_NextId;
}

void ContentNotices::Remove_LocalizeCB(ListenerId id) { EraseId(f_RFResetLocalize, id); }

// Listeners run in the order they subscribed.
void ContentNotices::Call_Localize() { CallAll(f_RFResetLocalize); }
