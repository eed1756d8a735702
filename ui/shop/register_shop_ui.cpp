/*
 * Hands the component types of the shop to the template store passed in: the lobby entry, menus,
 * groups, goods, offer popups and pack screens. The header only forward-declares
 * engine::Templates, so the full definition is included here for the calls.
 */
#include "ui/shop/register_shop_ui.h"

#include "engine/data/templates.h"
#include "ui/boxes/msg_cash_shop.h"
#include "ui/shop/item_main_play_lobby_shop.h"
#include "ui/shop/item_pack_premium.h"
#include "ui/shop/item_shop_group.h"
#include "ui/shop/item_shop_item.h"
#include "ui/shop/item_shop_item_gacha.h"
#include "ui/shop/item_shop_menu.h"
#include "ui/shop/lobby_battle_premium.h"
#include "ui/shop/lobby_timedeal_diapack.h"
#include "ui/shop/lobby_timedeal_equippack.h"
#include "ui/shop/lobby_timedeal_limitpack.h"
#include "ui/shop/msg_clear_guide.h"
#include "ui/shop/shop_package_clearpkg.h"

// The types go in as template arguments, so a new shop component needs its header included above
// and a line here. A component is listed apart from the one that holds it: Shop_Package_ClearPkg
// points to an Item_Shop_Item_ClearPkg, and both have their own line.
void RegisterShopUiComponents(engine::Templates& templates) {
  templates.Register<Item_MAIN_Play_Lobby_Shop>();
  templates.Register<Item_Shop_Menu_Base>();
  templates.Register<Item_Shop_Menu_Limit>();
  templates.Register<Item_Shop_Skip>();
  templates.Register<Item_Shop_Group>();
  templates.Register<Item_Shop_Group_Limit>();
  templates.Register<Item_Shop_Group_Gacha>();
  templates.Register<Item_Shop_Group_ClearPkg>();
  templates.Register<Item_Shop_Item_Base>();
  templates.Register<Item_Shop_Item_Coin>();
  templates.Register<Item_Shop_Item_Limit>();
  templates.Register<Item_Shop_Item_Normal>();
  templates.Register<Item_Shop_Item_Cash>();
  templates.Register<Item_Shop_Item_ClearPkg>();
  templates.Register<Item_Shop_Item_VVip>();
  templates.Register<Item_Shop_Item_Gacha>();
  templates.Register<Msg_CashShop>();
  templates.Register<Lobby_Timedeal_DiaPack>();
  templates.Register<Lobby_Timedeal_EquipPack>();
  templates.Register<Lobby_Timedeal_LimitPack>();
  templates.Register<Shop_Package_ClearPkg>();
  templates.Register<Msg_ClearGuide>();
  templates.Register<Lobby_Battle_Premium>();
  templates.Register<Item_Pack_ItemList>();
  templates.Register<Item_Pack_PremiumPackBase>();
  templates.Register<Item_Pack_GoldPackage>();
  templates.Register<Item_Pack_SilverPackage>();
}
