#pragma once
// What a handler works with: the store, the server's tables, its clock and configuration, and
// the request itself (the signed-in player and the "data" list).
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "server/rules/event_table.h"
#include "server/rules/new_account.h"
#include "server/rules/rule_answer.h"
#include "server/rules/rule_keys.h"
#include "server/rules/stage_waves.h"

class ToolData;

namespace bunker_server {

class PlayerStore;

/// One request as its handler sees it.
struct RuleContext {
  PlayerStore& store;
  const ToolData* tables;  ///< null: the server runs without stage content
  const SignInTrust& signIn;  ///< how sign-in tokens are checked
  const std::map<std::string, std::string>& config;
  const std::function<std::int64_t()>& clock;
  std::int64_t user;            ///< the signed-in player (0 for a request open to anyone)
  const nlohmann::json& data;   ///< the request's "data" list
  const StageWaveTable& stageWaves;  ///< each stage's waves, from the server's wave table
  const EventTable& events;          ///< the events the server runs
  const NewAccountGrants& newAccount;  ///< what an account holds when it is made

  /// Server now, milliseconds since 1970 UTC.
  std::int64_t Now() const { return clock(); }
};

/// A request handler. Whatever it spends and grants it does in one store.Write, so a request
/// that fails midway changes nothing; what it answers it reads inside that write (or one
/// store.Read) and packs by value.
using RuleHandler = RuleAnswer (*)(const RuleContext& ctx);

}  // namespace bunker_server
