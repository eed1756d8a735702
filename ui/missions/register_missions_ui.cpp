/*
 * Makes the daily mission page's component type known to the templates.
 */
#include "ui/missions/register_missions_ui.h"

#include "engine/data/templates.h"
#include "ui/missions/lobby_battle_daily_mission.h"

void RegisterMissionsUiComponents(engine::Templates& templates) { templates.Register<Lobby_Battle_DailyMission>(); }
