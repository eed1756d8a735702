#include "server/rules/energy_rules.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "server/player_store.h"
#include "server/rules/energy_settle.h"
#include "server/rules/missions_rules.h"
#include "server/rules/rule_params.h"
#include "user/util/energy_supply_rule.h"

namespace bunker_server {
namespace {

/// A whole number of the configuration (0 when absent or not one).
std::int64_t ConfigInt(const RuleContext& ctx, const std::string& key) {
  const auto it = ctx.config.find(key);
  if (it == ctx.config.end()) return 0;
  std::int64_t out = 0;
  const std::string& text = it->second;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() ? out : 0;
}

/// The making settings of the configuration: seconds become milliseconds.
energy_supply::Settings SupplySettings(const RuleContext& ctx) {
  constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max() / 4'000;
  const auto ms = [&](const char* key) { return std::clamp<std::int64_t>(ConfigInt(ctx, key), 0, kMaxSeconds) * 1'000; };
  const auto count = [&](const char* key) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ConfigInt(ctx, key), 0, std::numeric_limits<std::int32_t>::max()));
  };
  return {ms("ENERGY_SUPPLY_INTERVAL"), ms("ENERGY_SUPPLY_EXPIRE"), count("ENERGY_SUPPLY_MAX"), count("ENERGY_SUPPLY_QTY")};
}

/// The player's supplies brought up to `now` and stored (call inside a write).
std::optional<std::pair<std::int64_t, std::vector<EnergySupply>>> MadeSupplies(const RuleContext& ctx, std::int64_t now) {
  PlayerStore& store = ctx.store;
  std::int64_t last = store.SupplyLastCreateTime(ctx.user).value_or(0);
  std::vector<EnergySupply> list = store.EnergySupplies(ctx.user);
  energy_supply::Update(list, last, SupplySettings(ctx), now);
  if (!store.SetEnergySupplies(ctx.user, last, list)) return std::nullopt;
  return std::make_pair(last, std::move(list));
}

/// "energysupply": [user] -> [1, now, the moment the next supply is made, [[key, expiry, energy]...]].
RuleAnswer EnergySupplyInfo(const RuleContext& ctx) {
  const std::int64_t now = ctx.Now();
  const std::int64_t interval = SupplySettings(ctx).interval;
  std::int64_t last = 0;
  std::vector<EnergySupply> list;
  const bool ok = ctx.store.Write([&] {
    auto made = MadeSupplies(ctx, now);
    if (!made) return false;
    last = made->first;
    list = std::move(made->second);
    return true;
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  RuleAnswer out;
  out.data = [now, next = last + interval, list = std::move(list)](Packer& pk) {
    pk.pack_array(4);
    pk.pack(1);
    pk.pack(now);
    pk.pack(next);
    pk.pack_array(static_cast<uint32_t>(list.size()));
    for (const EnergySupply& e : list) {
      pk.pack_array(3);
      pk.pack(e.KeyTime);
      pk.pack(e.Time);
      pk.pack(e.Cnt);
    }
  };
  return out;
}

/// "energysupplyreceive": [user, key] -> [1] and the energy | [2 no such supply ready (claimed,
/// expired or not yet made) | 3 no key]. Key 0 takes every ready supply.
RuleAnswer EnergySupplyReceive(const RuleContext& ctx) {
  const std::optional<std::int64_t> key = Int(ctx.data, 1);
  if (!key || *key < 0) return Outcome(3);
  const std::int64_t now = ctx.Now();
  PlayerStore& store = ctx.store;
  std::int64_t code = 1;
  std::int64_t energy = 0;
  // The supplies are made, taken and removed in the one write: each pays once.
  const bool ok = store.Write([&] {
    auto made = MadeSupplies(ctx, now);
    if (!made) return false;
    auto& [last, list] = *made;
    std::vector<EnergySupply> kept;
    for (const EnergySupply& e : list) {
      if (*key == 0 || e.KeyTime == *key)
        energy += e.Cnt;
      else
        kept.push_back(e);
    }
    if (kept.size() == list.size()) {
      code = 2;
      return true;
    }
    // A granted energy adds to the recharge up to now, as on the client.
    return store.SetEnergySupplies(ctx.user, last, kept) && SettleEnergy(store, ctx.tables, ctx.user, now) &&
           (energy == 0 || store.AddItem(ctx.user, kItemEnergy, energy)) &&
           CountGains(ctx, {{kItemEnergy, energy}}, now);
  });
  if (!ok) return Retcd(retcd::kErrorDb);
  if (code != 1) {
    if (*key != 0) engine::Log::Info("[Server] player {}: no energy supply {} to claim", ctx.user, *key);
    return Outcome(code);
  }
  return Outcome(1, energy > 0 ? GrantedItems{{kItemEnergy, energy}} : GrantedItems{});
}

// The area's registration in the request table.
constexpr RuleRow kRows[] = {
    {"energy.php", "energysupply", RuleAccess::Player, EnergySupplyInfo},
    {"energy.php", "energysupplyreceive", RuleAccess::Player, EnergySupplyReceive},
};

}  // namespace

std::span<const RuleRow> EnergyRules() { return kRows; }

}  // namespace bunker_server
