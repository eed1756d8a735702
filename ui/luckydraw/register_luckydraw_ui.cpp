/*
 * Tells a Templates object about the component types of the lucky draw screens, one Register call
 * for each type, and keeps nothing itself.
 */
#include "ui/luckydraw/register_luckydraw_ui.h"

#include "engine/data/templates.h"
#include "ui/boxes/gacha_effect.h"
#include "ui/boxes/msg_gacha_info.h"
#include "ui/boxes/msg_luckydraw_ceilpick.h"
#include "ui/boxes/msg_luckydraw_intro.h"
#include "ui/boxes/msg_luckydraw_prob.h"
#include "ui/boxes/msg_luckydraw_record.h"
#include "ui/boxes/msg_luckydraw_tuto.h"
#include "ui/luckydraw/item_luckydraw_gauge_slot.h"
#include "ui/luckydraw/item_luckydraw_kinds.h"
#include "ui/luckydraw/item_shop_menu_exchange.h"
#include "ui/shop/item_shop_group.h"
#include "ui/shop/item_shop_item.h"
#include "ui/luckydraw/lobby_event_luckydraw.h"
#include "ui/luckydraw/luckydraw_popups.h"
#include "ui/luckydraw/luckydraw_result.h"

// Popups and the rows they list are separate entries: LuckyDraw_Mission and
// Item_LuckyDraw_Misson_List each have their own line, as do Item_LuckyDraw_Base and the grid, orb
// and roulette types. Registering one type does not bring in another, so a new component needs its
// header above and a line here. The type is given only as a template argument, so a forgotten line
// causes no compile error in this function.
void RegisterLuckyDrawUiComponents(engine::Templates& templates) {
  templates.Register<Gacha_Effect>();
  templates.Register<Msg_GachaInfo>();
  templates.Register<Msg_GachaInfo_Chip>();
  templates.Register<Msg_LuckyDraw_Intro>();
  templates.Register<Msg_LuckyDraw_Prob>();
  templates.Register<Item_LuckyDraw_Prob_List>();
  templates.Register<Msg_LuckyDraw_Record>();
  templates.Register<Item_LuckyDraw_Record_List>();
  templates.Register<Msg_LuckyDraw_CeilPick>();
  templates.Register<Msg_LuckyDraw_Tuto>();
  templates.Register<Item_LuckyDraw_CeilPick_List>();
  templates.Register<Item_LuckyDraw_GaugeSlot>();
  templates.Register<Item_LuckyDraw_Base>();
  templates.Register<Item_LuckyDraw_GridType>();
  templates.Register<Item_LuckyDraw_OrbType>();
  templates.Register<Item_LuckyDraw_RouletteType>();
  templates.Register<Lobby_Event_LuckyDraw>();
  templates.Register<LuckyDraw_Result>();
  templates.Register<Item_Shop_Menu_Exchange>();
  templates.Register<LuckyDraw_Shop>();
  templates.Register<LuckyDraw_Mission>();
  templates.Register<Item_LuckyDraw_Misson_List>();
}
