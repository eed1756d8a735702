/*
 * Answers lobby questions by joining the player's records with the item and mission tables. The
 * icon checks compare a candidate item with what a deck holds, and the sorts order lists of record
 * pointers in place, tolerating null entries. The counting functions build on IsInDeck, and the
 * dismantle reward builds on the count over all presets, so a change to what counts as worn
 * reaches the rewards too.
 */
#include "user/game_value_user_lookups.h"

#include <algorithm>

#include "tables/item_tables.h"
#include "tables/mission_tables.h"
#include "tables/tool_data.h"
#include "user/records/u_bunker.h"
#include "user/records/u_item.h"
#include "user/records/u_mission.h"
#include "user/user_info.h"

std::pair<bool, bool> GameValue::GetChipIconState(const ToolData& td, const TItemInfoData& data, UDeck& deck,
                                                  const std::function<bool(int socket)>& isOpenChip) {
  if (data.Type != EItemType::Chip) return {false, false};
  const auto slot = static_cast<EEquipType>(data.Value[0]);
  const std::vector<int32_t>& chips = deck.GetChips(slot);
  bool found = false;
  bool lower = false;
  // The first chip of the same group decides, and later sockets are not compared. Empty sockets
  // hold 0 and chips without a table row are passed over.
  for (const int32_t chip : chips) {
    if (chip == 0) continue;
    const TItemInfoData* sitting = td.Get_TItemInfo(chip);
    if (sitting == nullptr || sitting->Group != data.Group) continue;
    found = true;
    lower = sitting->Grade < data.Grade;
    break;
  }
  bool freeSocket = false;
  for (std::size_t socket = 0; socket < chips.size() && !freeSocket; ++socket) {
    freeSocket = chips[socket] == 0 && isOpenChip && isOpenChip(static_cast<int>(socket));
  }
  // A grade 3 chip in the slot against a grade 4 candidate gives (false, true); grade 4 against 4
  // gives (true, false). With no chip of the group, an opened empty socket gives (false, true) and
  // none gives (false, false).
  const bool first = found && !lower;
  const bool second = (lower || (!found && freeSocket)) && !first;
  return {first, second};
}

bool GameValue::GetEquipIconState(const ToolData& td, const TItemInfoData& data, const UDeck& deck) {
  const auto slot = static_cast<EEquipType>(data.Value[0]);
  const TItemInfoData* worn = td.Get_TItemInfo(deck.GetEquipment(slot).first);
  const int wornValue = worn != nullptr ? worn->Value[1] : 0;
  // An empty slot counts as 0, and an equal value is no improvement: 50 worn against 50 gives
  // false, against 60 true.
  return wornValue < data.Value[1];
}

void GameValue::ItemSort(const ToolData& td, std::vector<UItem*>& item, int SelectTab) {
  // Items without a record sort after those with one, so a broken row never breaks the order.
  const auto record = [&td](const UItem* u) { return u != nullptr ? td.Get_TItemInfo(u->Idx) : nullptr; };
  const auto content = static_cast<EContentType>(SelectTab);
  std::stable_sort(item.begin(), item.end(), [&](const UItem* a, const UItem* b) {
    const TItemInfoData* ra = record(a);
    const TItemInfoData* rb = record(b);
    if (ra == nullptr || rb == nullptr) return ra != nullptr && rb == nullptr;
    if (content == EContentType::MyItem_Chip || content == EContentType::MyItem_Equip) {
      if (ra->Grade != rb->Grade) return ra->Grade > rb->Grade;
      if (ra->Value[0] != rb->Value[0]) return ra->Value[0] < rb->Value[0];
      if (content == EContentType::MyItem_Equip) return ra->Value[2] > rb->Value[2];
      // Chips alike in grade and slot count as equal, which lets the stable sort keep their order.
      return false;
    }
    return ra->Type < rb->Type;
  });
}

int GameValue::Mission_GetSortValue(const UMission& mission) {
  // Tested first, so a mission with every reward taken goes to the end whatever IS_Complete says.
  if (mission.IsEnd()) return 1000;
  return mission.IS_Complete() ? 0 : 1;
}

void GameValue::MissionListSort(std::vector<UMission*>& missions) {
  // An empty entry sorts last instead of breaking the order.
  std::sort(missions.begin(), missions.end(), [](const UMission* a, const UMission* b) {
    if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
    const int va = Mission_GetSortValue(*a), vb = Mission_GetSortValue(*b);
    // std::sort does not keep the order of equals, so the index settles ties and the list comes
    // out the same each time.
    return va != vb ? va < vb : a->Idx < b->Idx;
  });
}

void GameValue::MileageListSort(std::vector<UMission*>& missions) {
  const auto count = [](const UMission* m) {
    const TMissionInfoData* t = m->TData();
    return t != nullptr ? t->m_Cnt : 0;
  };
  std::sort(missions.begin(), missions.end(), [&](const UMission* a, const UMission* b) {
    if (a == nullptr || b == nullptr) return a != nullptr && b == nullptr;
    const auto ca = count(a), cb = count(b);
    return ca != cb ? ca < cb : a->Idx < b->Idx;
  });
}

bool GameValue::IsInDeck(const UDeck& deck, const UItem& item) {
  for (const auto& [pos, piece] : deck.Equip) {
    (void)pos;
    // A positive Seq names one individual piece and is matched against the sequence number;
    // without one the item index has to do. Chips are stored by index, so an item with a Seq never
    // reaches the socket search.
    const bool same = item.Seq > 0 ? piece.second == item.Seq : piece.first == item.Idx;
    if (same) return true;
  }
  if (item.Seq > 0) return false;
  for (const auto& [pos, chips] : deck.Chips) {
    (void)pos;
    if (std::find(chips.begin(), chips.end(), item.Idx) != chips.end()) return true;
  }
  return false;
}

int64_t GameValue::GetCnt(const UDeck& deck, const UItem& item) {
  return IsInDeck(deck, item) ? item.GetCnt() - 1 : item.GetCnt();
}

int64_t GameValue::GetCnt_CheckAllPreset(const UserInfo& user, const UItem& item) {
  for (const auto& [index, deck] : user.Deck) {
    (void)index;
    // Returns at the first preset that wears the item, so a piece used by two presets still costs
    // one: a count of 3 gives 2.
    if (IsInDeck(deck, item)) return item.GetCnt() - 1;
  }
  return item.GetCnt();
}

std::vector<std::pair<int, int64_t>> GameValue::CalcDismantleReward(const ToolData& td, const UserInfo& user,
                                                                    const UItem_Equip& item) {
  const TItemInfoData* r = td.Get_TItemInfo(item.Idx);
  const int64_t n = GetCnt_CheckAllPreset(user, item);
  const int64_t s = item.UseShardCnt_Refine;
  // Half of the shards spent on refining come back, rounded down, except that a single one is
  // returned whole: 0 gives 0, 1 gives 1, 5 gives 2.
  int64_t shards = s == 1 ? 1 : s / 2;
  int64_t stones = 0;
  if (r != nullptr) {
    // With 5 shards refined, Value[3] = 10 and n = 1 the total is 2 + 10 = 12. When n is 0 just
    // the refining share remains. Widening before the product keeps it from overflowing 32 bits.
    shards += static_cast<int64_t>(r->Value[3]) * n;
    const TEquipTierData* tier = td.Get_TEquipTierInfo(r->Value[2]);
    const TEquipGradeData* grade = td.Get_TEquipGradeInfo(r->Grade);
    if (tier != nullptr && grade != nullptr) {
      stones = n * static_cast<int64_t>(tier->DisStone) * static_cast<int64_t>(grade->StoneMul);
    }
  }
  return {{static_cast<int>(EItemIdx::Equip_Shard), shards}, {static_cast<int>(EItemIdx::Equip_PromoteStone), stones}};
}
