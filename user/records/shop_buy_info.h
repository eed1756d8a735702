#pragma once
// The player's purchase state of shop rows: one buy record per row touched, the product ids the
// server names for money-priced rows and the opening windows of shop groups. The timers and the
// row come from the tables and the server clock of the player state handed in.
#include <cstdint>
#include <string>

#include "tables/table_enums_shop.h"

class TShopInfoData;
class URecordOwner;

/// The purchase record of one shop row.
struct ShopBuyInfo {
  /// Shop row index.
  int32_t Idx = 0;
  /// Buys in the current limit period; for the gem-energy row the buys left, counting down.
  int32_t Cnt = 0;
  /// Server time of the last buy in milliseconds; 0 when never bought.
  int64_t BTime = 0;
  /// Buys over the account's life.
  int64_t TotalCnt = 0;

  /// The shop row, or null when the table lacks it.
  const TShopInfoData* TData(const URecordOwner& user) const;
  /// Buys that count now: 0 once the row's limit period has passed, else Cnt.
  int32_t GetBuyCnt(const URecordOwner& user) const;
  /// The row has a limit above 0 and the counted buys reach it.
  bool IsMaxBuy(const URecordOwner& user) const;
  /// The same test as IsMaxBuy.
  bool IsSoldOut(const URecordOwner& user) const { return IsMaxBuy(user); }
  /// Milliseconds until the row can be bought again; 0 when it can.
  int64_t GetRemainingTime(const URecordOwner& user) const;
  /// GetRemainingTime in seconds.
  double GetRemainingTime_Sec(const URecordOwner& user) const { return static_cast<double>(GetRemainingTime(user)) * 0.001; }
  /// Stores the counted buys into Cnt.
  void Calc_BuyCnt(const URecordOwner& user) { Cnt = GetBuyCnt(user); }
  /// The product id of the row; empty for rows bought with game currency.
  std::string GetPID(const URecordOwner& user) const;
};

/// An opening window of a shop group: open from STime inclusive to ETime exclusive.
struct ShopDayInfo {
  EShopGroupType m_Group = EShopGroupType::None;
  int32_t m_GroupValue = 0;
  int64_t STime = 0;
  int64_t ETime = 0;

  /// Whether the window is open at server time `now` (ms).
  bool IsOpen(int64_t now) const { return now >= STime && now < ETime; }
  /// Milliseconds until the window closes, never below 0.
  int64_t GetReminingTime(int64_t now) const { return ETime > now ? ETime - now : 0; }
  double GetReminingTime_Sec(int64_t now) const { return static_cast<double>(GetReminingTime(now)) * 0.001; }
};

/// The store product id of a shop row.
struct PIDInfo {
  int32_t Idx = 0;
  std::string PID;
};
