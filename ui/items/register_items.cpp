/*
 * Hands the template store the component types that item widgets, detail views, message boxes and
 * reward lists are built from, one Register call for each type, with no state kept here and
 * nothing returned.
 */
#include "ui/items/register_items.h"

#include "engine/data/templates.h"
#include "ui/boxes/msg_item_detail_info.h"
#include "ui/boxes/msg_level_up.h"
#include "ui/items/item_detail.h"
#include "ui/items/item_icons.h"
#include "ui/items/item_info.h"
#include "ui/items/item_list_rows.h"
#include "ui/items/item_price.h"
#include "ui/items/item_skin_cards.h"
#include "ui/items/item_widgets.h"
#include "ui/screens/result_reward_list.h"

// The caller passes in the store, which is filled in place. A type is given as a template
// argument, so its declaration must be visible here, which is why its header is included above; a
// new component needs both its include and its line.
void RegisterItemComponents(engine::Templates& templates) {
  templates.Register<Item_Info_Icon>();
  templates.Register<Item_Info_Item>();
  templates.Register<Item_Info_Chip>();
  templates.Register<Item_Info_Equip_Inven>();
  templates.Register<Item_Info_Reward>();
  templates.Register<Item_Info_Equip>();
  templates.Register<Item_Item_Icon>();
  templates.Register<Item_Pkg_Icon>();
  templates.Register<Item_Profile_Frame>();
  templates.Register<Item_Info_Pass>();
  templates.Register<Item_Info_7Day>();
  templates.Register<Item_Info_Equip_Skin>();
  templates.Register<Item_Info_Equip_Skin_Unit>();
  templates.Register<Item_Dungeon_BuffCard>();
  templates.Register<Item_ClearList_UnitInfo>();
  templates.Register<Item_ClearList>();
  templates.Register<Item_DailyMission_List>();
  templates.Register<Item_GuideList>();
  templates.Register<Item_Price>();
  templates.Register<Item_Star>();
  templates.Register<Item_GachaInfo_List>();
  templates.Register<Item_ItemDetail_Base>();
  templates.Register<Item_ItemDetail_Default>();
  templates.Register<Item_ItemDetail_Chip>();
  templates.Register<Item_ItemDetail_Equip>();
  templates.Register<Item_ItemDetail_Gacha_Chip>();
  templates.Register<Item_Source_List>();
  templates.Register<Item_ApplyUnit_List>();
  templates.Register<Item_GachaChipProb_List>();
  // The message boxes go into the same store as the widgets.
  templates.Register<Msg_ItemDetail_Info>();
  templates.Register<Msg_LevelUp>();
  templates.Register<Msg_LevelUp_UnitUnlock>();
  templates.Register<Result_RewardList>();
  templates.Register<Result_RewardList_Gacha>();
  templates.Register<Result_RewardList_Mix>();
}
