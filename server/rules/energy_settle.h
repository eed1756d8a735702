#pragma once
// Energy brought up to the present before it is read or spent: the item table's recharge (base
// cap, minutes per unit) run by the server's own rule (server/energy_recharge.h).
#include <cstdint>
#include <optional>

#include "server/energy_recharge.h"

class ToolData;

namespace bunker_server {

class PlayerStore;

/// Item indices the rules use.
inline constexpr std::int64_t kItemExp = 1;
inline constexpr std::int64_t kItemEnergy = 5;
/// Energy a new player starts with.
inline constexpr std::int64_t kStartingEnergy = 30;

/// Stores the player's energy count and recharge time as they stand at `now`; call inside a
/// write, before energy is read or changed. `tables` may be null (no recharge then).
bool SettleEnergy(PlayerStore& store, const ToolData* tables, std::int64_t user, std::int64_t now);

/// The energy as SettleEnergy would leave it at `now`, when settling would store nothing that
/// matters (no unit gained, no moment moved but a full stack's); nothing when a write is needed.
/// Call inside a read.
std::optional<RechargeState> EnergyWithoutWrite(PlayerStore& store, const ToolData* tables, std::int64_t user,
                                                std::int64_t now);

}  // namespace bunker_server
