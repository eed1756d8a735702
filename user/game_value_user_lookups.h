#pragma once
// The lobby's look-ups of GameValue that read the player's records: chip and equipment marks,
// the order of an item tab and what giving up a piece yields. The rest of GameValue stands in
// tables/game_value_base.h (the pieces over the tables alone) and battle/values/game_value.h.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class ToolData;
class TItemInfoData;
class UItem;
class UItem_Equip;
class UMission;
class UserInfo;
struct UDeck;

namespace GameValue {

/// (an equal or better chip of its group sits in the slot, the chip would improve the slot:
/// a lower one of its group is there or an opened socket is free); (false, false) for items
/// that are not chips. `isOpenChip` tells whether a socket of the slot is opened.
std::pair<bool, bool> GetChipIconState(const ToolData& td, const TItemInfoData& data, UDeck& deck,
                                       const std::function<bool(int socket)>& isOpenChip);
/// Whether the equipment would improve on the piece the deck has in its slot.
bool GetEquipIconState(const ToolData& td, const TItemInfoData& data, const UDeck& deck);
/// Sorts the player's items for a tab: chips and equipment by grade (then slot, then tier),
/// everything else by item kind; items that compare equal keep their order.
void ItemSort(const ToolData& td, std::vector<UItem*>& item, int SelectTab);
/// The rank of a mission in a list: 0 complete and waiting for its rewards, 1 under way,
/// 1000 every reward taken.
int Mission_GetSortValue(const UMission& mission);
/// Sorts missions in place by `Mission_GetSortValue`, then by index, ascending
/// (empty entries last).
void MissionListSort(std::vector<UMission*>& missions);
/// Sorts a mileage track in place by the missions' target counts, then by index, ascending
/// (missions without a table row count as 0, empty entries last).
void MileageListSort(std::vector<UMission*>& missions);
/// Whether the deck wears the item: the piece at some position, the chip in some socket.
bool IsInDeck(const UDeck& deck, const UItem& item);
/// The item's count outside the deck: one less when the deck wears it (however many sockets).
int64_t GetCnt(const UDeck& deck, const UItem& item);
/// The item's count that can be given up: one less when a deck preset uses the piece.
int64_t GetCnt_CheckAllPreset(const UserInfo& user, const UItem& item);
/// What dismantling an equipment piece yields: (shards, count) then (promote stones, count).
std::vector<std::pair<int, int64_t>> CalcDismantleReward(const ToolData& td, const UserInfo& user,
                                                         const UItem_Equip& item);

}  // namespace GameValue
