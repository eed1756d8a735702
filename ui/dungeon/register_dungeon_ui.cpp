#include "ui/dungeon/register_dungeon_ui.h"

#include "engine/data/templates.h"
#include "ui/dungeon/lobby_dungeon.h"
#include "ui/dungeon/lobby_dungeon_horde.h"
#include "ui/dungeon/lobby_dungeon_season_reward.h"

void RegisterDungeonUiComponents(engine::Templates& templates) {
  templates.Register<Lobby_Dungeon>();
  templates.Register<Item_Dungeon_RewardSlot>();
  templates.Register<Lobby_Dungeon_Horde>();
  templates.Register<Lobby_Dungeon_SeasonReward>();
}
