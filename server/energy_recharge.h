#pragma once
// The stand-in server's own recharge rule for interval items (energy): the same rule the
// client shows, kept here so the server depends on no record of the client's player state.
#include <cstdint>

namespace bunker_server {

/// A recharging count as it stands at a moment.
struct RechargeState {
  std::int64_t cnt = 0;   ///< units held
  std::int64_t time = 0;  ///< server-clock milliseconds from which the next unit is counted
};

/// One unit per `interval` milliseconds up to `max`; the time already run towards the next unit
/// carries over. At or above the cap, or with a time in the future, the count waits from `now`.
inline RechargeState Recharge(RechargeState held, std::int64_t interval, std::int64_t max, std::int64_t now) {
  const std::int64_t d = now - held.time;
  if (held.cnt < max && d >= 0) {
    const std::int64_t n = interval > 0 ? d / interval : 0;
    if (held.cnt + n < max) return {held.cnt + n, held.time + n * interval};
    return {max, now};
  }
  return {held.cnt, now};
}

}  // namespace bunker_server
