#pragma once
// Stages: progress and clears, the battle start that spends the table's energy for a stage key,
// the battle end that grants stars and rewards from the server's tables, and the star steps.
#include <span>
#include <vector>

#include "server/player_store.h"
#include "server/rules/rule_row.h"

namespace bunker_server {

/// The area's rows: "stage.php" "stageinfo", "stagestart", "stageend", "stagestepreward".
std::span<const RuleRow> StagesRules();

/// The stage progress list of the user read and the stage-info answer.
void PackStages(Packer& pk, const std::vector<StageProgress>& stages);
/// The clear list of the same answers.
void PackClears(Packer& pk, const std::vector<StageClear>& clears);

}  // namespace bunker_server
