/*
 * Hands the passed template loader the component types of the dungeon screens and their boxes, one
 * Register call for each type; the function keeps no state and reads nothing back from the loader.
 */
#include "ui/dungeon/register_dungeon_ui.h"

#include "engine/data/templates.h"
#include "ui/dungeon/lobby_dungeon.h"
#include "ui/dungeon/lobby_dungeon_horde.h"
#include "ui/dungeon/lobby_dungeon_season_reward.h"
#include "ui/dungeon/msg_lobby_dungeon_boxes.h"
#include "ui/dungeon/msg_lobby_first_pay.h"

void RegisterDungeonUiComponents(engine::Templates& templates) {
  templates.Register<Lobby_Dungeon>();
  templates.Register<Item_Dungeon_RewardSlot>();
  templates.Register<Lobby_Dungeon_Horde>();
  templates.Register<Lobby_Dungeon_SeasonReward>();
  templates.Register<Msg_Lobby_Dungeon_Buff>();
  templates.Register<Msg_Lobby_Dungeon_BuyCount>();
  templates.Register<Msg_Lobby_FirstPay>();
}
