#pragma once
// One free energy supply of the energy shop: made on the server clock, claimable until it
// expires; the shop also shows the one being made, which is not stored.
#include <cstdint>
#include <string>

class ToolData;

/// A supply.
struct USupplyEnergy {
  /// Made and claimable; false for the one being made.
  bool IsReady = false;
  /// Server milliseconds at which it was made: the key of its claim.
  int64_t KeyTime = 0;
  /// For a ready supply the moment it expires; for the one being made the moment it will be made.
  int64_t Time = 0;
  /// Energy it gives.
  int32_t Cnt = 0;

  /// UI text 7052 when ready, 7049 otherwise (empty without tables).
  std::string GetName(const ToolData* td) const;
  /// UI text 7051 when ready, 7050 otherwise, with the time left until `Time` at `nowMs` (at
  /// least 0, whole seconds): hours, minutes and seconds under a day, days, hours and minutes from one.
  std::string GetTimeStr(const ToolData* td, int64_t nowMs) const;
  /// Whether it has expired at `nowMs`.
  bool IsExpired(int64_t nowMs) const { return nowMs >= Time; }
};
