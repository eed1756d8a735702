/*
 * Names the lobby's component types to the template registry, one Register call per type. The type
 * is a template argument, so a new lobby component needs both its header among the includes and a
 * line of its own in the function.
 */
#include "ui/lobby/register_lobby_ui.h"

#include "engine/data/templates.h"
#include "ui/boxes/msg_lobby_battle_stage_info.h"
#include "ui/lobby/item_main_play_lobby.h"
#include "ui/lobby/item_main_play_lobby_battle.h"
#include "ui/lobby/item_main_play_lobby_hq.h"
#include "ui/lobby/item_main_play_lobby_unit.h"
#include "ui/lobby/item_sortie_run_transition.h"
#include "ui/lobby/item_stage_reward_box.h"
#include "ui/lobby/item_stage_reward_list.h"
#include "ui/lobby/lobby_battle_clear_reward.h"
#include "ui/lobby/item_top_hud.h"
#include "ui/lobby/main_play.h"
#include "ui/lobby/msg_lobby_guide_misson.h"

void RegisterLobbyUiComponents(engine::Templates& templates) {
  templates.Register<MAIN_Play>();
  templates.Register<Msg_Lobby_Battle_StageInfo>();
  templates.Register<Msg_Lobby_GuideMisson>();
  // Battle, heroes and headquarters bring a page type of their own; for the shop and deck tabs
  // this list has no separate type beside the general Item_MAIN_Play_Lobby.
  templates.Register<Item_MAIN_Play_Lobby>();
  templates.Register<Item_MAIN_Play_Lobby_Battle>();
  templates.Register<Item_MAIN_Play_Lobby_Unit>();
  templates.Register<Item_MAIN_Play_Lobby_HQ>();
  templates.Register<Item_Stage_RewardBox>();
  templates.Register<Item_Stage_RewardList>();
  templates.Register<Lobby_Battle_ClearReward>();
  templates.Register<Item_Sortie_RunTransition>();
  templates.Register<Item_TopHud_Controller>();
  templates.Register<Item_TopHud_Base>();
  templates.Register<Item_TopHud_Item>();
  templates.Register<Item_TopHud_EventItem>();
  templates.Register<Item_TopHud_Interval_Item>();
  templates.Register<Item_TopHud_Profile>();
  templates.Register<Item_TopHud_Content>();
}
