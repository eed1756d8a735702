#include "server/rules/rule_table.h"

#include <algorithm>

#include "server/rules/accounts_rules.h"
#include "server/rules/character_rules.h"
#include "server/rules/dungeon_rules.h"
#include "server/rules/energy_rules.h"
#include "server/rules/events_rules.h"
#include "server/rules/luckydraw_rules.h"
#include "server/rules/equipment_rules.h"
#include "server/rules/mail_rules.h"
#include "server/rules/missions_rules.h"
#include "server/rules/patrol_rules.h"
#include "server/rules/profile_rules.h"
#include "server/rules/ranking_rules.h"
#include "server/rules/shop_rules.h"
#include "server/rules/stages_rules.h"
#include "server/rules/timedeal_rules.h"
#include "server/rules/tutorial_rules.h"
#include "server/rules/user_rules.h"

namespace bunker_server {
namespace {

// The areas whose rows make the table. A new area adds its server/rules/<area>_rules.cpp (and
// its line in rules.cmake), lists its rows there, and adds its registration here; a pair that two
// rows name is refused by the tests.
constexpr std::span<const RuleRow> (*kRuleAreas[])() = {
    AccountsRules,
    UserRules,
    StagesRules,
    EnergyRules,
    CharacterRules,
    ShopRules,
    MailRules,
    EquipmentRules,
    MissionsRules,
    ProfileRules,
    TutorialRules,
    PatrolRules,
    RankingRules,
    EventsRules,
    LuckyDrawRules,
    TimeDealRules,
    DungeonRules,
};

}  // namespace

std::vector<RuleRow> RuleTable() {
  std::vector<RuleRow> out;
  for (const auto area : kRuleAreas) {
    const std::span<const RuleRow> rows = area();
    out.insert(out.end(), rows.begin(), rows.end());
  }
  return out;
}

const RuleRow* FindRule(std::span<const RuleRow> table, std::string_view api, std::string_view mode) {
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const RuleRow& row) { return row.api == api && row.mode == mode; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace bunker_server
