#pragma once
// The stand-in server's answers to each request: sign-in checked against the id token, the
// player state, and the stage rules (energy, stage keys, stars and rewards) worked out from the
// server's own tables, never from what the client claims. Each request is routed through the
// rule table (server/rules/rule_table.cpp) to its area's handler in server/rules/<area>_rules.cpp.
#include <array>
#include <cstdint>
#include <mutex>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/player_store.h"
#include "server/rules/new_account.h"
#include "server/rules/energy_settle.h"
#include "server/rules/event_table.h"
#include "server/rules/rule_answer.h"
#include "server/rules/rule_keys.h"
#include "server/rules/rule_row.h"

class ToolData;

namespace bunker_server {

/// The rules.
class GameRules {
public:
  /// `tables` may be null (no stage content then); `signIn` checks the sign-in tokens.
  GameRules(std::unique_ptr<PlayerStore> store, std::unique_ptr<ToolData> tables, SignInTrust signIn,
            std::map<std::string, std::string> config);
  ~GameRules();

  /// Sets one configuration value answered to "conf" (before the server takes requests).
  void SetConfigValue(const std::string& key, std::string value) { m_config[key] = std::move(value); }
  /// Sets the events the server runs (before the server takes requests).
  void SetEvents(EventTable events) { m_events = std::move(events); }
  /// Sets what a new account starts with (before the server takes requests).
  void SetNewAccount(NewAccountGrants grants) { m_newAccount = std::move(grants); }
  /// Replaces the clock (server milliseconds since 1970 UTC; tests move it).
  void SetClock(std::function<std::int64_t()> clock);
  /// Server now, milliseconds.
  std::int64_t Now() const { return m_clock(); }

  /// Answers one decoded request record of script `api` by the handler its row names; a
  /// request with no row answers ERROR_API. `player` is set to the signed-in player it named
  /// (0 for none).
  RuleAnswer Dispatch(const std::string& api, const nlohmann::json& record, std::int64_t* player = nullptr);

  /// The store.
  PlayerStore& Store() { return *m_store; }
  /// The server's tables (may be null).
  const ToolData* Tables() const { return m_tables.get(); }

private:
  std::unique_ptr<PlayerStore> m_store;
  std::unique_ptr<ToolData> m_tables;
  SignInTrust m_signIn;
  std::map<std::string, std::string> m_config;
  std::function<std::int64_t()> m_clock;
  std::vector<RuleRow> m_ruleTable;  ///< every area's rows (server/rules/rule_table.cpp)
  StageWaveTable m_stageWaves;       ///< read once at start: handlers share it read-only
  EventTable m_events;               ///< read once at start (events/Events.json), read-only
  NewAccountGrants m_newAccount = NewAccountGrants::EnergyOnly();  ///< read once at start, read-only
  /// A player's requests take turns (by user number, in stripes); other players' go on beside
  /// them. What a check and its write need of each other is one transaction already.
  std::array<std::mutex, 64> m_playerLocks;
};

}  // namespace bunker_server
