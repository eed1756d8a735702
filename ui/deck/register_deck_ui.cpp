/*
 * Makes the deck screens' component types known to the engine's templates, one Register call for
 * each type. The function keeps no state and does nothing but pass types to the registry it is
 * given, which stays the caller's. Popups, their pages, list rows and message boxes are entered
 * together in this one place.
 */
#include "ui/deck/register_deck_ui.h"

#include "engine/data/templates.h"
#include "ui/boxes/msg_battle_mixinfo.h"
#include "ui/boxes/msg_lobby_deck_chip_boxes.h"
#include "ui/boxes/msg_lobby_deck_equipeffect_prob.h"
#include "ui/boxes/msg_lobby_deck_equipoption_prob.h"
#include "ui/boxes/msg_lobby_deck_filter.h"
#include "ui/boxes/msg_lobby_deck_filter_dismantle.h"
#include "ui/boxes/msg_notice_option_change.h"
#include "ui/boxes/msg_notice_value_change.h"
#include "ui/deck/item_bunker_equip_slot.h"
#include "ui/deck/item_deck_chip_rows.h"
#include "ui/deck/item_main_play_lobby_deck.h"
#include "ui/deck/lobby_deck_chipequip.h"
#include "ui/deck/lobby_deck_chipoptionchange.h"
#include "ui/deck/lobby_deck_gearequip.h"
#include "ui/deck/lobby_deck_mix.h"
#include "ui/deck/item_lobby_deck_equip_dismantle.h"
#include "ui/deck/item_lobby_deck_equip_option.h"
#include "ui/deck/item_lobby_deck_equip_upgrade.h"
#include "ui/deck/item_lobby_deck_training_skin.h"
#include "ui/deck/item_lobby_deck_training_upgrade.h"
#include "ui/deck/lobby_deck_training.h"
#include "ui/deck/lobby_deck_upgrade.h"

// A component that a deck template starts to name needs a line here too, along with the header
// that defines it, since Register takes the type itself as its template argument.
void RegisterDeckUiComponents(engine::Templates& templates) {
  templates.Register<Item_MAIN_Play_Lobby_Deck>();
  templates.Register<Item_Bunker_EquipSlot>();
  templates.Register<Item_Bunker_EquipSlot_Chip>();
  templates.Register<Msg_Notice_Value_Change>();
  templates.Register<Msg_Notice_Option_Change>();
  templates.Register<Item_Deck_Fillter_List>();
  templates.Register<Msg_Lobby_Deck_Filter>();
  templates.Register<Item_Deck_ChipEquip_List>();
  templates.Register<Item_Deck_EquipDetail_List>();
  templates.Register<Lobby_Deck_ChipEquip>();
  templates.Register<Lobby_Deck_ChipOptionChange>();
  templates.Register<Item_Deck_GearEquip_Panel>();
  templates.Register<Lobby_Deck_GearEquip>();
  templates.Register<Lobby_Deck_EquipDetail>();
  templates.Register<Lobby_Deck_Mix>();
  templates.Register<Msg_Lobby_Deck_RowList>();
  templates.Register<Msg_Battle_MixInfo>();
  templates.Register<Msg_Lobby_Deck_ChipOpChange_Prob>();
  templates.Register<Msg_Lobby_Deck_ChipStat>();
  templates.Register<Msg_Lobby_Deck_EquipOption_Prob>();
  templates.Register<Msg_Lobby_Deck_EquipEffect_Prob>();
  templates.Register<Msg_Lobby_Deck_EquipEffect_ProbDetail>();
  templates.Register<Msg_Lobby_Deck_Filter_Dismantle>();
  // The upgrade popup holds its pages as pointers to this base and makes them by path, so its code
  // names no concrete page. For the content Equip_Upgrade the path ends in
  // Item_Lobby_Deck_Equip_Upgrade, and the type of that name is registered below.
  templates.Register<Item_Lobby_Deck_UpgradeBase>();
  templates.Register<Lobby_Deck_Upgrade>();
  templates.Register<Item_Lobby_Deck_Equip_Upgrade>();
  templates.Register<Item_Lobby_Deck_Equip_Ascend>();
  templates.Register<Item_Info_Equip_Dismantle>();
  templates.Register<Item_Lobby_Deck_Equip_Dismantle>();
  templates.Register<Item_Lobby_Deck_Equip_Option>();
  // The training popup works in the same way: its pages are reached through this base, and the
  // concrete ones stand in the lines that follow.
  templates.Register<Item_Lobby_Deck_TrainingBase>();
  templates.Register<Lobby_Deck_Training>();
  templates.Register<Item_Deck_Traning_GradeUI>();
  templates.Register<Item_Deck_Traning_UpgradeCard>();
  templates.Register<Item_Lobby_Deck_Training_Upgrade>();
  templates.Register<Item_Lobby_Deck_Training_SkinBase>();
  templates.Register<Item_Lobby_Deck_Training_BunkerSkin>();
  templates.Register<Item_Lobby_Deck_Training_WeaponSkin>();
}
