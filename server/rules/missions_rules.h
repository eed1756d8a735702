#pragma once
// Missions: the player's missions with the server's own counts, made from the requests the server
// handles (a stage start counts Play; a stage end StageClear, Clear, Select_Card and Play_Time; the
// mission list Login, once a server day; a claim Mission_Clear; every grant GetItem and GetChip),
// and their rewards claimed. Day missions are made afresh at each daily reset of the server clock;
// guide missions once, under the running guide event.
// A claim is checked against the server's count, the period, the predecessor's rewards and the
// rewarded state, and marked in the write that grants.
#include <cstdint>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/rules/rule_answer.h"
#include "server/rules/rule_row.h"
#include "tables/table_enums_content.h"

class ToolData;

namespace bunker_server {

/// What an event reports, as the client reports it.
struct MissionEvent {
  EMissionType type = EMissionType::Login;
  std::int64_t value1 = 0, value2 = 0, value3 = 0;
  std::int64_t count = 1;
  std::int64_t eid = 0;  ///< 0: every event's missions
};

/// Counts one event on the player's missions at `now`; call inside the request's write. False
/// when a statement failed.
bool CountMission(const RuleContext& ctx, const MissionEvent& event, std::int64_t now);
/// Counts several events in order, each on the counts the ones before it left.
bool CountMissions(const RuleContext& ctx, std::span<const MissionEvent> events, std::int64_t now);

/// What granting `items` reports, as the player's reward list reports it: stacks of one item
/// folded, then per item GetItem (its amount; 1 for a timed item) and for a chip GetChip of its
/// grade; experience and counts of 0 or less report nothing.
std::vector<MissionEvent> GainEvents(const ToolData& tables, const GrantedItems& items);
/// Counts the gains of `items` granted to the player; call inside the write that grants them.
bool CountGains(const RuleContext& ctx, const GrantedItems& items, std::int64_t now);

/// Counts what a stage end reports: a won stage (stars above 0) its StageClear and Clear, the run's
/// minutes as Play_Time, and the cards picked as the client lists them ([name, card, 0, 0, times],
/// only "Select_Card" entries, each at most kMaxCardPicks times). Call inside the end's write.
bool CountStageEnd(const RuleContext& ctx, std::int64_t content, std::int64_t idx, std::int64_t stars,
                   std::int64_t runSeconds, const nlohmann::json& reported, std::int64_t now);

/// Times one card can be reported picked in one stage end.
inline constexpr std::int64_t kMaxCardPicks = 50;

/// Mission row `idx` of event `eid` made for the player when missing, with the event's period;
/// call inside a write.
bool MakeEventMission(const RuleContext& ctx, std::int64_t eid, std::int64_t idx, std::int64_t stime,
                      std::int64_t etime);

/// The daily reset's offset after UTC midnight, from the configured reset hour.
std::int64_t DailyResetMs(const RuleContext& ctx);

/// The area's rows: "user.php" "missions", "rewardmission".
std::span<const RuleRow> MissionsRules();

}  // namespace bunker_server
