#pragma once
// What a player record asks of the player state that owns it: the tables, the server clock and
// daily reset, the content locks and the counts of the player's items, skins, shop rows and
// levels. The player state (UserInfo) fills it, so a record never reaches for the whole state.
#include <cstdint>
#include <string>

#include "tables/table_enums_content.h"
#include "tables/table_enums_items.h"
#include "tables/table_enums_shop.h"

class ToolData;
class UItem;

/// The owner of the player's records.
class URecordOwner {
public:
  virtual ~URecordOwner() = default;
  /// The tables the rules read (may be null).
  virtual const ToolData* GetToolData() const = 0;
  /// Server time in milliseconds (0 without a clock).
  virtual int64_t ServerTimeMs() const = 0;
  /// The daily reset governing the server's current day, in server milliseconds.
  virtual int64_t ServerResetTimeMs() const = 0;
  /// The daily reset's offset in milliseconds after UTC midnight (0 .. one day - 1).
  virtual int64_t ServerResetMs() const = 0;
  /// Whether a content is locked.
  virtual bool IsLockContent(EContentType content) const = 0;
  /// The player's level.
  virtual int32_t GetUserLV() const = 0;
  /// Level of an equipment position (0 when it has none).
  virtual int32_t GetEquipLV(EEquipType pos) const = 0;
  /// The item of an index (serial <= 0: the stack item), or null.
  virtual const UItem* FindItem(int32_t idx, int64_t seq) const = 0;
  /// Count of a stack item (0 when not held).
  virtual int64_t GetItemCnt(int32_t idx) const = 0;
  /// Level of a skin, 0 when not owned.
  virtual int32_t GetSkinLV(int32_t idx) const = 0;
  /// Counted buys of a shop row from the player's own buy records.
  virtual int32_t GetBuyCnt(int32_t shopIdx) const = 0;
  /// Buy count of a shop row as the shop counts it (its hook when set, else GetBuyCnt).
  virtual int64_t GetShopBuyCnt(int shopIdx) const = 0;
  /// The product id of a shop row; empty when the row has none.
  virtual std::string GetPID(int32_t shopIdx) const = 0;
  /// Whether the server switches a time-deal group on.
  virtual bool IsTimeDealEnable(EShopCondGroup group) const = 0;
  /// The moment of the last buy of a shop row, server milliseconds (0 never bought).
  virtual int64_t GetBuyTime(int32_t shopIdx) const {
    (void)shopIdx;
    return 0;
  }
  /// The count of the first of the player's missions of an event (0 when it has none).
  virtual int64_t GetEventMissionCnt(int64_t euid) const {
    (void)euid;
    return 0;
  }
  /// Whether a running mission of an event in a mission mode has its reward waiting.
  virtual bool HasReadyEventMission(int64_t euid, EMissionMode mode) const {
    (void)euid;
    (void)mode;
    return false;
  }
  /// The number of the stage to play next in a content (0 when there is none).
  virtual int32_t GetPlayStageNo(EContentType content) const {
    (void)content;
    return 0;
  }

protected:
  URecordOwner() = default;
  URecordOwner(const URecordOwner&) = default;
  URecordOwner& operator=(const URecordOwner&) = default;
};
