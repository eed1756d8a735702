#pragma once
// The rows of a stage's enemies and rewards that the pause screen and the stage information box
// both show: lists bound from an entry template, short rows kept in the middle, and enemy names
// coloured by grade.
#include <string>
#include <string_view>

#include "tables/table_enums_battle.h"
#include "ui/scroll_view_item_controller.h"

/// Gives a list its count, its entry template (by name) and its binding, from its start. A missing
/// template is logged under `owner` and leaves the list as it was.
void BindListEntries(ScrollRect_ViewItemController& list, const std::string& itemTemplate, int count,
                     ScrollRect_ViewItemController::ChangeCB change, std::string_view owner);

/// A row narrower than its view stands still in the middle; a longer one scrolls from its left.
/// Either way the row is put at its start.
void CentreShortRow(ScrollRect_ViewItemController& list);

/// The colour (RRGGBB) an enemy's name is written in: elites gold, bosses red, the rest white.
std::string EnemyNameColor(EEnemyGrade grade);
