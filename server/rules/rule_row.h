#pragma once
// One row of the request table: an "api"/"mode" pair the server answers, who may send it, and
// its handler. Each area lists its rows in its server/rules/<area>_rules.cpp.
#include <string_view>

#include "server/rules/rule_context.h"

namespace bunker_server {

/// Who may send a request.
enum class RuleAccess {
  Anyone,  ///< before sign-in (configuration, sign-in itself)
  Player,  ///< a signed-in player: the session key names it and data[0] is its user number
};

/// One row.
struct RuleRow {
  std::string_view api;   ///< the script name, "stage.php"
  std::string_view mode;  ///< the record's "mode"
  RuleAccess access;
  RuleHandler handler;
};

}  // namespace bunker_server
