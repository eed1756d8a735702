#pragma once
// The making rule of the free energy supplies, shared by the client's player state and the
// stand-in server so that both make the same supplies with the same key times: one supply per
// interval up to a maximum held at once, each claimable until it expires. While the list is
// full, due supplies wait: once supplies are claimed or expire, the missed ones are made with the
// times at which they fell due (and dropped at once when already expired).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace energy_supply {

/// The server's settings, in milliseconds (interval, expiry) and counts.
struct Settings {
  std::int64_t interval = 0;  ///< between two supplies; 0 or less: none are made
  std::int64_t expire = 0;    ///< how long a supply stays claimable
  std::int32_t max = 0;       ///< most supplies held at once
  std::int32_t amount = 0;    ///< energy per supply
};

/// Brings `list` and the making clock `last` (server milliseconds of the last supply made) up to
/// `now`. `Supply` has `IsReady`, `KeyTime`, `Time` (the moment it expires) and `Cnt`; made
/// supplies are appended in order. A clock of 0 or less starts at `now` - interval, so one
/// supply is made at once.
template <class Supply>
void Update(std::vector<Supply>& list, std::int64_t& last, const Settings& s, std::int64_t now) {
  const auto expired = [now](const Supply& e) { return now >= e.Time; };
  // With no interval "every interval" would never end; nothing is made then.
  if (s.interval <= 0 || s.max <= 0) {
    list.erase(std::remove_if(list.begin(), list.end(), expired), list.end());
    return;
  }
  // A negative expiry is taken as none: every supply expires on the moment it is made.
  const std::int64_t expire = std::max<std::int64_t>(0, s.expire);
  if (last <= 0) last = now - s.interval;
  const auto heldNow = [&] {
    return static_cast<std::int64_t>(std::count_if(list.begin(), list.end(), [&](const Supply& e) { return !expired(e); }));
  };
  // Supplies that expire on the moment they are made would be made and dropped in this same
  // update (when there is room to make any): skipping them leaves the same list and clock, and
  // keeps a long absence to a few steps.
  if (const std::int64_t span = now - expire - last; span >= s.interval && heldNow() < s.max)
    last += span / s.interval * s.interval;
  for (;;) {
    const std::int64_t held = heldNow();
    std::int64_t made = 0;
    for (std::int64_t t = last + s.interval; t <= now && made + held < s.max; t += s.interval) {
      Supply e{};
      e.IsReady = true;
      e.KeyTime = t;
      e.Time = t + expire;
      e.Cnt = s.amount;
      list.push_back(e);
      last = t;
      ++made;
    }
    list.erase(std::remove_if(list.begin(), list.end(), expired), list.end());
    if (made == 0 || now < last + s.interval) return;
  }
}

}  // namespace energy_supply
