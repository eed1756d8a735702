/*
 * Turns a decoded request record into an answer. Dispatch checks the record's shape, looks up the
 * row for its script and mode, ties the request to a signed-in player unless the row is open, and
 * runs the row's handler. The constructor prepares what the handlers share: the configuration, the
 * rule table and the stage waves.
 */
#include "server/game_rules.h"

#include <chrono>

#include "engine/core/log.h"
#include "server/log_text.h"
#include "server/rules/rule_params.h"
#include "server/rules/equipment_rules_state.h"
#include "server/rules/rule_table.h"
#include "server/rules/timedeal_rules.h"
#include "tables/tool_data.h"

namespace bunker_server {
namespace {

std::int64_t NowMillis() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

const std::map<std::string, std::string>& DefaultConfig() {
  static const std::map<std::string, std::string> kConfig = [] {
    std::map<std::string, std::string> config = {
      {"SERVER_CHECK_STIME", "2026-01-01 00:00:00"},
      {"SERVER_CHECK_ETIME", "2026-01-01 02:00:00"},
      {"IOS_CODE", "0"},
      {"GOOGLE_CODE", "0"},
      {"GOOGLE_CDN_URL", ""},
      {"ENERGY_MAX_CNT", "30"},
      {"ENERGY_RECHARGE_INTERVAL", "300"},
      {"DAILY_RESET_HOUR", "0"},
      {"GACHA_MULTIBUY_PACK_SIZE", "10"},
      {"RANK_ONOFF", "0"},
      {"LIKE_COUNT", "5"},
      {"LIKE_REWARDS", "Item|2|500"},
      {"ENERGY_SUPPLY_INTERVAL", "1800"},
      {"ENERGY_SUPPLY_QTY", "5"},
      {"ENERGY_SUPPLY_MAX", "4"},
      {"ENERGY_SUPPLY_EXPIRE", "21600"},
    };
    AddEquipmentConfig(config);
    AddTimeDealConfig(config);
    return config;
  }();
  return kConfig;
}

}  // namespace

// Members initialise in the order the header declares them, so m_tables must stay declared ahead
// of m_stageWaves, which reads through it.
GameRules::GameRules(std::unique_ptr<PlayerStore> store, std::unique_ptr<ToolData> tables, SignInTrust signIn,
                     std::map<std::string, std::string> config)
    : m_store(std::move(store)),
      m_tables(std::move(tables)),
      m_signIn(std::move(signIn)),
      m_ruleTable(RuleTable()),
      m_stageWaves(ReadStageWaves(m_tables.get())) {
  m_config = DefaultConfig();
  // A given value replaces the default of the same key: ENERGY_MAX_CNT "50" wins over "30". A new
  // key is added.
  for (auto& [k, v] : config) m_config[k] = v;
  m_clock = NowMillis;
}

// Defined here because the header only declares ToolData, and unique_ptr needs the complete type
// to delete it.
GameRules::~GameRules() = default;

// An empty function brings the system clock back, so Now() can call m_clock unchecked.
void GameRules::SetClock(std::function<std::int64_t()> clock) { m_clock = clock ? std::move(clock) : NowMillis; }

RuleAnswer GameRules::Dispatch(const std::string& api, const nlohmann::json& record, std::int64_t* player) {
  if (player != nullptr) *player = 0;
  if (!record.is_object() || !record.contains("mode") || !record["mode"].is_string()) return Retcd(retcd::kErrorParam);
  const std::string mode = record["mode"].get<std::string>();
  const nlohmann::json& data = record.contains("data") ? record["data"] : nlohmann::json::array();
  if (!data.is_array()) return Retcd(retcd::kErrorParam);

  const RuleRow* row = FindRule(m_ruleTable, api, mode);
  std::int64_t user = 0;
  // An unknown mode passes this check too: without a valid session it answers kErrorNoUser, not
  // kErrorApi.
  if (row == nullptr || row->access == RuleAccess::Player) {
    // Everything but the open rows belongs to a signed-in player: the session key names the
    // player, and the user number in the data must be that player's.
    const std::string skey =
        record.contains("skey") && record["skey"].is_string() ? record["skey"].get<std::string>() : "";
    const std::optional<std::int64_t> signedIn = m_store->PlayerBySessionKey(skey);
    if (!signedIn || Int(data, 0) != *signedIn) return Retcd(retcd::kErrorNoUser);
    user = *signedIn;
    if (player != nullptr) *player = user;
  }
  if (row == nullptr) {
    engine::Log::Warn("[Server] no operation {} in {}", LogText(mode), LogText(api));
    return Retcd(retcd::kErrorApi);
  }
  const RuleContext ctx{*m_store, m_tables.get(), m_signIn, m_config, m_clock, user, data, m_stageWaves, m_events, m_newAccount};
  std::unique_lock<std::mutex> turn;
  // Users 5 and 69 share stripe 5 and wait for each other; open rows (user 0) take no lock. It is
  // held until the handler returns, so a handler must not dispatch again for the same player.
  if (user != 0) turn = std::unique_lock(m_playerLocks[static_cast<std::size_t>(user) % m_playerLocks.size()]);
  return row->handler(ctx);
}

}  // namespace bunker_server
