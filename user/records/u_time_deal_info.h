#pragma once
// Time-deal records: one per shop row the server keeps a window for. A record's meaning (which
// value slots it uses, its group) comes from the row's offer condition; the state tests read the
// server clock, the buy records and the switches through the player state handed in.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "tables/table_enums_shop.h"

class ToolData;
class TShopConditionData;
class URecordOwner;

/// The server's time-deal record of one shop row.
struct UTimeDealInfo {
  /// Length of a waiting window: 36,500 days in milliseconds.
  static constexpr int64_t WAITING_TIME = 3'153'600'000'000;
  /// Slots in a value list, and what they hold.
  static constexpr int VALUE_CNT = 2;
  static constexpr int VALUE_POS_COUNT = 0;
  static constexpr int VALUE_POS_REST = 1;

  /// What a value slot counts.
  enum class EValueKind : int32_t { StageFail = 0, Refine = 1, Rest = 2 };

  /// Shop row index; also the key of its offer condition.
  int32_t ShopIdx = 0;
  /// Start and end of the current window, server milliseconds; 0 when never opened.
  int64_t Stime = 0;
  int64_t Etime = 0;
  /// Per-deal counters (see the value slots).
  std::vector<int32_t> Values;
  /// The client has already ended this window (kept on the client only).
  bool EndChecked = false;
  /// The window had already ended when the records were loaded (client only).
  bool ExpiredOnLoad = false;

  /// The offer condition of ShopIdx, or null.
  const TShopConditionData* ConditionData(const ToolData* td) const;

  // --- Value slots ------------------------------------------------------------------------------
  /// Whether a condition row uses a kind of value.
  static bool HasValue(const TShopConditionData* row, EValueKind kind);
  /// The slot of a kind, -1 when the deal has no condition or does not use the kind.
  int GetValuePos(const ToolData* td, EValueKind kind) const;
  /// The value in a slot; 0 for a slot below 0 or beyond the list.
  int32_t GetValue(int pos) const;
  int32_t GetStageFailCount(const ToolData* td) const { return GetValue(GetValuePos(td, EValueKind::StageFail)); }
  int32_t GetRefineCount(const ToolData* td) const { return GetValue(GetValuePos(td, EValueKind::Refine)); }
  int32_t GetRestValue(const ToolData* td) const { return GetValue(GetValuePos(td, EValueKind::Rest)); }
  bool UseRest(const ToolData* td) const { return GetValuePos(td, EValueKind::Rest) >= 0; }
  bool UseRefineCount(const ToolData* td) const { return GetValuePos(td, EValueKind::Refine) >= 0; }

  // --- Value-list builders: each returns a new list and leaves Values as it is ------------------
  /// A copy of Values padded with zeros to at least VALUE_CNT entries.
  std::vector<int32_t> CopyValues() const;
  /// When the deal uses the kind: pads the list up to its slot and stores the value there.
  void SetValue(const ToolData* td, std::vector<int32_t>& list, EValueKind kind, int32_t value) const;
  /// Refine count and rest flag cleared.
  std::vector<int32_t> GetValuesWithStart(const ToolData* td) const;
  /// Rest flag set to `rest`.
  std::vector<int32_t> GetValuesWithRest(const ToolData* td, int32_t rest) const;
  /// Stage-fail mark set to `failCount`, refine count and rest flag cleared.
  std::vector<int32_t> GetValuesWithEnd(const ToolData* td, int32_t failCount) const;
  /// Refine count raised by `add`.
  std::vector<int32_t> GetValuesWithRefineAdd(const ToolData* td, int32_t add) const;
  /// Refine count cleared.
  std::vector<int32_t> GetValuesWithRefineReset(const ToolData* td) const;
  /// The list's rest slot exists and holds a value above 0 (the rest flag the server gets).
  bool GetServerRest(const ToolData* td, const std::vector<int32_t>& list) const;

  // --- State tests (now = the player's server time) --------------------------------------------
  bool HasRestFlag(const URecordOwner& user) const;
  /// Resting after a failed reopen roll, and the rest window still runs.
  bool IsRest(const URecordOwner& user) const;
  /// Parked behind a higher deal of its track: a window longer than WAITING_TIME - 1.
  bool IsWaiting(const URecordOwner& user) const;
  bool IsNeverOpened(const URecordOwner& user) const;
  /// Closed without a sale window (Stime = Etime).
  bool IsEnded(const URecordOwner& user) const;
  /// The long first window of a deal the player has not looked at yet.
  bool IsUnseen(const URecordOwner& user) const;
  /// On sale: not bought, no rest, not waiting, its group switched on and the window running.
  bool IsActive(const URecordOwner& user) const;
  /// The sale window passed without a buy and the client has not ended it yet.
  bool IsExpired(const URecordOwner& user) const;

private:
  bool IsBought(const URecordOwner& user) const;
};

/// The time-deal records of the player, enumerated in arrival order (a replaced record keeps its
/// place), also listed by their condition's group.
class TimeDealPackages {
public:
  TimeDealPackages() = default;
  TimeDealPackages(const TimeDealPackages& other) { *this = other; }
  TimeDealPackages& operator=(const TimeDealPackages& other);
  TimeDealPackages(TimeDealPackages&&) noexcept = default;
  TimeDealPackages& operator=(TimeDealPackages&&) noexcept = default;

  /// Stores the record under its ShopIdx (replacing, in place) and files it under the group of its
  /// condition row; a record without one (no group) is in no group list.
  UTimeDealInfo& Add(UTimeDealInfo record, std::optional<EShopCondGroup> group);
  /// The record of a shop row, or null.
  UTimeDealInfo* Find(int32_t shopIdx);
  const UTimeDealInfo* Find(int32_t shopIdx) const;
  /// The group's records in arrival order, or null when the group has none.
  const std::vector<UTimeDealInfo*>* Group(EShopCondGroup group) const;
  /// Every record in arrival order.
  const std::vector<std::unique_ptr<UTimeDealInfo>>& All() const { return m_Records; }
  std::size_t size() const { return m_Records.size(); }
  bool empty() const { return m_Records.empty(); }
  void clear();

private:
  std::vector<std::unique_ptr<UTimeDealInfo>> m_Records;
  std::vector<std::optional<EShopCondGroup>> m_GroupOf;  // parallel to m_Records
  std::map<int32_t, std::size_t> m_ByShop;
  std::map<EShopCondGroup, std::vector<UTimeDealInfo*>> m_ByGroup;
};
