/*
 * A flat list of Register calls, one for each component class of the season pass, seven-day and
 * step package screens; a class that an event template newly names needs its own line here.
 */
#include "ui/events/register_event_ui.h"

#include "engine/data/templates.h"
#include "ui/events/item_new_user_7day.h"
#include "ui/events/item_season_pass.h"
#include "ui/events/lobby_event_new_user_7days.h"
#include "ui/events/lobby_battle_season_pass.h"
#include "ui/events/lobby_battle_step_pkg.h"

void RegisterEventUiComponents(engine::Templates& templates) {
  templates.Register<Item_SeasonPass_RewardList>();
  templates.Register<Item_SeasonPass_StepList>();
  templates.Register<Item_SeasonPass_Group_Base>();
  templates.Register<Lobby_Battle_SeasonPass>();
  templates.Register<Item_NewUser7Day_DayTab>();
  templates.Register<Item_NewUser7Day_List>();
  templates.Register<Item_NewUser7Day_Mileage>();
  templates.Register<Lobby_Event_NewUser7Days>();
  templates.Register<Item_StepPkg_List>();
  templates.Register<Item_StepPkg_Tab>();
  templates.Register<Lobby_Battle_StepPkg>();
}
