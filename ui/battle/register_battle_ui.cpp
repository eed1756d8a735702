/*
 * Makes the battle screens and their parts known to the template system, one registration per
 * component type.
 */
#include "ui/battle/register_battle_ui.h"

#include "engine/data/templates.h"
#include "ui/battle/battle_boss.h"
#include "ui/battle/battle_items.h"
#include "ui/battle/battle_levelup.h"
#include "ui/battle/battle_list_items.h"
#include "ui/battle/battle_pause.h"
#include "ui/battle/battle_result.h"
#include "ui/battle/battle_select_card.h"
#include "ui/battle/levelup_cards.h"
#include "ui/battle/main_stage.h"
#include "ui/battle/sortie_run.h"

// The list is written out by hand: a new battle component that templates should name needs its own
// entry here, along with the include that declares it. Small parts such as gauges, slots and cards
// are entered separately from the screens that use them, so registering a screen does not bring in
// its items. The templates object is only used during the call.
void RegisterBattleUiComponents(engine::Templates& templates) {
  templates.Register<Gauge_Sprite>();
  templates.Register<Item_Battle_Bunker_HPFx>();
  templates.Register<Item_MAIN_Battle_ItemSlot>();
  templates.Register<Item_Battle_Result_Unit_Dmg>();
  templates.Register<Item_MixInfo_List>();
  templates.Register<Item_Battle_EnemyIcon>();
  templates.Register<Item_Battle_RewardIcon>();
  templates.Register<Item_Battle_CardList>();
  templates.Register<Item_LevelUpCard_Big_Base>();
  templates.Register<Item_LevelUpCard_Big_Normal>();
  templates.Register<Item_LevelUpCard_Big_Mix>();
  templates.Register<Item_LevelUpCard_Big_Var>();
  templates.Register<Item_LevelUpCard_RankFx>();
  templates.Register<Item_LevelUpCard_Mini>();
  templates.Register<MAIN_Stage>();
  templates.Register<Battle_LevelUp>();
  templates.Register<Battle_SelectCard>();
  templates.Register<Battle_Pause>();
  templates.Register<Battle_Setting>();
  templates.Register<Battle_Result>();
  templates.Register<Battle_Boss>();
  templates.Register<ActiveSkill_Action>();
  templates.Register<Item_Sortie_Run>();
}
